#!/usr/bin/env bash
# Usage: editor_under_wine_test.sh VELKARO_EXE VELKARO_GEN
# velkaro.exe under wine in a tmux pane of 80x25, as a user meets it: open a
# generated V1.2 file by typing its name in lower case, go to the Y-Wing,
# change the long name and the hull, step fields with Ctrl+Down, Shift+Tab
# and Shift+Up, save with Yes, leave with File, Exit; the file must hold
# exactly the expected bytes. Wine's console takes the keys tmux sends
# (ReadConsoleInputW) and shows the cells written (WriteConsoleOutputW).
# WINEPREFIX and WINEDEBUG come from the caller.
set -euo pipefail
exe="$(realpath "$1")"
gen="$(realpath "$2")"
e2e="$(cd "$(dirname "$0")/../../e2e" && pwd)"
source "$e2e/lib.sh"
source "$e2e/bytes.sh"
# Wine's first start in a prefix takes seconds; every step after it less.
E2E_TIMEOUT="${E2E_TIMEOUT:-60}"

e2e_workdir wine
"$gen" overlay 1.2 XW12.OVL --seed 5 >/dev/null
cp XW12.OVL expected.ovl

e2e_start
e2e_run wine "$exe"
e2e_wait_for "Velkaro 3.0"
e2e_wait_for "F10 Menu"

e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
e2e_wait_for "XW12.OVL"

e2e_keys Down
e2e_keys Down
record=$((181077 + 224))
power=$(le16_at XW12.OVL $((record + 38)))
e2e_wait_for "$(printf '%d' "$power")"

# Tab order: list, short name, long name, cockpit, power, hull.
e2e_keys Tab Tab
for _ in $(seq 30); do e2e_keys BSpace; done
e2e_type "Rebel Hero"
e2e_keys Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "1234"
e2e_keys C-Down          # hull 1234 - 100
e2e_keys BTab
e2e_keys S-Up            # power + 10
e2e_wait_for "1134"

e2e_save_yes

put_text_nul expected.ovl $((record + 10)) "Rebel Hero" 24
put_le16 expected.ovl $((record + 38)) $((power + 10))
put_le16 expected.ovl $((record + 46)) 1134
expect_same_bytes XW12.OVL expected.ovl
[[ "$(ls -A | sort | tr '\n' ' ')" == "XW12.OVL expected.ovl " ]] ||
    e2e_fail "unexpected files: $(ls -A)"

# F10 opens the File menu as Alt+F does.
e2e_keys F10
e2e_wait_for "Exit"
e2e_type "x"
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
echo "PASS"
