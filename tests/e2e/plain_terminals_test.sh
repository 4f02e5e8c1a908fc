#!/usr/bin/env bash
# Terminal types without an alternate screen or with function keys their
# description does not know (vt100, linux), and GNU screen, whose description
# has an alternate screen that screen ignores unless altscreen is on (tmux's
# alternate-screen off stands in for that):
# - Esc then a digit is a function key: Esc 0 opens the menu bar as F10 does,
#   Esc 6 goes to the next window as F6 does;
# - every way out (Exit, SIGTERM, SIGHUP, a fatal signal, Ctrl+Z) blanks the
#   program's screen and leaves the cursor at the bottom left, so the shell's
#   prompt comes on the last row under nothing the program drew.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir plainterm
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
e2e_start

# Nothing the program drew is left: every row blank but the last LINES rows,
# which are the shell's (its notes and the prompt, last).
expect_blank_above() {
    local shell_rows="$1" rows=() r
    mapfile -t rows < <(e2e_screen)
    ((${#rows[@]} == 25)) || e2e_fail "the screen has ${#rows[@]} rows"
    for ((r = 0; r < 25 - shell_rows; r++)); do
        [[ "${rows[r]}" =~ ^[[:space:]]*$ ]] || e2e_fail "row $r still reads '${rows[r]}'"
    done
    [[ "${rows[24]}" =~ ^e2e\$[[:space:]]*$ ]] || e2e_fail "the prompt is not on the last row"
}

# No gpm for the Linux console's mouse: tmux is no console, and the library
# keeps memory to the end that a leak checker would report.
start_program() {
    e2e_run env TERM="$1" NCURSES_GPM_TERMS= "$velkaro"
    e2e_wait_for "Velkaro 3.0"
    e2e_wait_for "Ctrl+Q Exit"
}

# Run lines, one a case: the terminal type and the way out.
cases=(
    "vt100 exit"
    "linux exit"
    "vt100 TERM"
    "linux HUP"
    "vt100 ABRT"
    "linux stop"
    "screen exit"
    "screen HUP"
    "screen ABRT"
    "screen stop"
)
for row in "${cases[@]}"; do
    read -r term way <<<"$row"
    if [[ $term == screen ]]; then alternate=off; else alternate=on; fi
    e2e_tmux set -w -t "$E2E_TARGET" alternate-screen "$alternate"
    start_program "$term"
    case $way in
        exit)
            e2e_keys Escape 0
            e2e_wait_for "│ Open...                 │"
            e2e_keys Escape
            e2e_wait_gone "│ Open...                 │"
            e2e_keys Escape f
            e2e_wait_for "│ Open...                 │"
            e2e_type "o"
            e2e_wait_for "Open File..."
            e2e_keys Escape 6 # the main window comes in front of the dialog
            e2e_wait_gone "Open File..."
            e2e_keys C-q
            e2e_wait_for "Are you sure?"
            e2e_type "y"
            e2e_wait_exit
            e2e_expect_status 0
            expect_blank_above 2
            ;;
        TERM | HUP)
            # The program ends by the signal, so the shell adds its line.
            e2e_signal "$way"
            e2e_wait_exit
            if [[ $way == TERM ]]; then e2e_expect_status 143; else e2e_expect_status 129; fi
            expect_blank_above 3
            ;;
        ABRT)
            # A fatal signal (one the sanitizers leave alone); the shell adds
            # its own line about it.
            e2e_signal ABRT
            e2e_wait_exit
            e2e_expect_status 134
            expect_blank_above 3
            ;;
        stop)
            e2e_keys C-z
            e2e_wait_stopped
            [[ "$(e2e_screen)" != *"Velkaro 3.0"* ]] || e2e_fail "the screen stayed when stopped"
            e2e_continue
            e2e_wait_for "Velkaro 3.0"
            e2e_keys C-q
            e2e_wait_for "Are you sure?"
            e2e_type "y"
            e2e_wait_exit
            e2e_expect_status 0
            expect_blank_above 2
            ;;
    esac
    e2e_expect_screen_modes_normal
done
echo "PASS"
