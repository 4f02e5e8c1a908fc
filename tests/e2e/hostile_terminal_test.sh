#!/usr/bin/env bash
# Terminals the program cannot or can only just work with:
# - TERM unset, "dumb" (cannot place the cursor) or unknown: one line that
#   says so on the terminal and nothing else, a non-zero exit, tty modes and
#   screen modes as before;
# - a window smaller than 80x25, at start and when resized while a dialog is
#   up: a request for more room, keys ignored meanwhile, and everything back
#   once the window is large enough again;
# - a locale that is not UTF-8 (LANG=C, LC_ALL=POSIX): drawn with the
#   terminal's line-drawing characters and still usable, a file opened and
#   loaded.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir hostterm
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
e2e_start

# Everything the window receives, byte for byte.
log="$E2E_DIR/pane.log"
: >"$log"
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$log'"

_log_has() { LC_ALL=C grep -aqF -- "$1" "$log"; }

# PROGRAM_OUTPUT: what the last program wrote to the terminal, the bytes
# between the shell's "e2e: start" line and its "e2e: exit" line.
take_program_output() {
    _e2e_poll "$E2E_TIMEOUT" _log_has "e2e: exit $E2E_STATUS" || e2e_fail "the log has no end"
    local all
    all="$(LC_ALL=C cat -- "$log" && echo .)"
    all="${all%.}"
    all="${all##*e2e: start$'\r\n'}"
    PROGRAM_OUTPUT="${all%%e2e: exit*}"
}

refused=(
    "unset|TERM is not set"
    "dumb|terminal type 'dumb' cannot place the cursor"
    "velkaro-no-such-terminal|unknown terminal type 'velkaro-no-such-terminal' (TERM)"
)
for row in "${refused[@]}"; do
    term="${row%%|*}"
    message="velkaro: ${row#*|}"
    if [[ "$term" == unset ]]; then
        e2e_run env -u TERM "$velkaro"
    else
        e2e_run env TERM="$term" "$velkaro"
    fi
    e2e_wait_exit
    [[ "$E2E_STATUS" != 0 ]] || e2e_fail "TERM $term: exit status 0"
    e2e_expect_terminal_restored
    take_program_output
    [[ "$PROGRAM_OUTPUT" == "$message"$'\r\n' ]] ||
        e2e_fail "TERM $term: the terminal got $(printf '%q' "$PROGRAM_OUTPUT"), not only the message"
done

start_program() {
    e2e_run "$@"
    e2e_wait_for "Velkaro 3.0"
    e2e_wait_for "Ctrl+Q Exit"
}

exit_program() {
    e2e_keys C-q
    e2e_wait_for "Are you sure?"
    e2e_type "y"
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_terminal_restored
}

# Started in a window of 60x20: only the request, until the window grows.
e2e_resize 60 20
e2e_run "$velkaro"
e2e_wait_for "Velkaro needs a terminal of at least 80x25."
e2e_wait_for "This one is 60x20: please make it larger."
e2e_keys C-q             # unseen, so not acted on
e2e_resize 80 25
e2e_expect_line 2 "Velkaro 3.0"
e2e_wait_for "Ctrl+Q Exit"
e2e_wait_gone "please make it larger"
[[ "$(e2e_screen)" != *"Are you sure?"* ]] || e2e_fail "a key typed while too small was taken"
exit_program

# A dialog up, then the window shrinks in width, in height, grows past 80x25
# (the screen centred) and comes back.
start_program "$velkaro"
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
e2e_wait_for "XW12.OVL"
dialog="$(e2e_screen)"
e2e_resize 79 25
e2e_wait_for "This one is 79x25: please make it larger."
e2e_keys Escape          # unseen: the dialog stays
e2e_resize 80 24
e2e_wait_for "This one is 80x24: please make it larger."
e2e_resize 100 31
e2e_expect_line 5 "Velkaro 3.0"
e2e_wait_for "Open File..."
e2e_wait_gone "please make it larger"
mapfile -t rows <<<"$dialog"
[[ "$(e2e_row 7)" == "          ${rows[4]}"* ]] || e2e_fail "the screen is not centred"
e2e_resize 80 25
_screen_is() { [[ "$(e2e_screen)" == "$1" ]]; }
_e2e_poll "$E2E_TIMEOUT" _screen_is "$dialog" || e2e_fail "the dialog did not come back as it was"
e2e_type "xw12.ovl"
e2e_keys Enter
e2e_wait_for "V1.2 (B-Wing)"
exit_program

# No UTF-8 in the environment's locale: the same screen with the terminal's
# line-drawing characters, which tmux shows by their VT100 letters.
for env_locale in "LANG=C" "LC_ALL=POSIX"; do
    start_program env -u LC_ALL -u LC_CTYPE -u LANG "$env_locale" "$velkaro"
    e2e_wait_for "mqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqj"
    e2e_keys M-f
    e2e_wait_for "x Open...                 x"
    e2e_type "o"
    e2e_wait_for "Open File..."
    e2e_type "xw12.ovl"
    e2e_keys Enter
    e2e_wait_for "V1.2 (B-Wing)"
    e2e_keys Down
    e2e_wait_for "X-Wing"
    exit_program
done
echo "PASS"
