#!/usr/bin/env bash
# Usage: linux_tests_under_wine.sh VELKARO_EXE VELKARO_GEN
# The end-to-end tests of tests/e2e/ that a Windows build can be put through
# here, each run on velkaro.exe under wine in its own tmux pane of 80x25, as
# users meet it: opening files by typing their names, editing, Save and Save
# As with the bytes compared, the weapons, transfer and pilot dialogs, undo
# and redo, the command line on the files the editor saved. Wine's console
# takes the keys tmux sends (ReadConsoleInputW) and shows the cells written
# (WriteConsoleOutputW). WINEPREFIX and WINEDEBUG come from the caller.
#
# Left out, for what wine's console cannot give: the mouse (it reports none),
# Home and End unmodified (it knows no key for tmux's sequences of them),
# colours (capture-pane shows wine's own), names that are no UTF-8, signals,
# stops, strace and other users (POSIX matters).
set -euo pipefail
exe="$(realpath "$1")"
gen="$(realpath "$2")"
e2e="$(cd "$(dirname "$0")/../../e2e" && pwd)"
tests=(load_edit_save weapons undo_redo transfer_import pilot_editor pilot_empty_save
    dialog_craft file_dialog_focus command_line_agrees)

work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-wine-e2e.XXXXXX")
trap 'rm -rf -- "$work"' EXIT
# The program the tests are given: velkaro.exe under wine, as one command.
printf '#!/bin/sh\nexec wine %q "$@"\n' "$exe" >"$work/velkaro"
chmod +x "$work/velkaro"

# Wine is slow to start a program beside a dozen others: a longer wait.
export E2E_WINE=1 E2E_TIMEOUT="${E2E_TIMEOUT:-60}"
declare -A pids=()
for t in "${tests[@]}"; do
    bash "$e2e/${t}_test.sh" "$work/velkaro" "$gen" >"$work/$t.log" 2>&1 &
    pids[$t]=$!
done
failed=0
for t in "${tests[@]}"; do
    if wait "${pids[$t]}"; then
        echo "wine: e2e.$t passed"
    else
        echo "wine: e2e.$t failed:"
        cat "$work/$t.log"
        failed=1
    fi
done
exit "$failed"
