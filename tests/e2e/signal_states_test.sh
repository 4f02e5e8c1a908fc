#!/usr/bin/env bash
# SIGINT, SIGTERM, SIGHUP and SIGQUIT (sent, or typed as Ctrl+Backslash) end
# the program by the signal (the shell's status is 128 + its number), and
# SIGTSTP stops it, with the
# terminal handed back (tty modes as before, normal screen, cursor on, no
# keypad or mouse reporting) while a menu is open, while a dialog is up,
# while a message box waits and while the rack picture is shown. On SIGCONT
# (the shell's fg) every cell comes back as it was, with the modes on again;
# also after a SIGSTOP, which the program cannot see, where the shell has
# written over its screen.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir sigstates
"$gen" overlay 1.2 XW12.OVL --seed 7 >/dev/null
e2e_start

# Each state: how to reach it from the main window and how to leave it.
enter_menu() {
    e2e_keys M-f
    e2e_wait_for "Edit Pilot File..."
}
leave_menu() {
    e2e_keys Escape
    e2e_wait_gone "Edit Pilot File..."
}
enter_dialog() {
    e2e_keys M-f
    e2e_wait_for "Open..."
    e2e_type "o"
    e2e_wait_for "Open File..."
    e2e_wait_for "XW12.OVL"
}
leave_dialog() {
    e2e_keys Escape
    e2e_wait_gone "Open File..."
}
enter_message() {
    e2e_keys C-q
    e2e_wait_for "Are you sure?"
}
leave_message() {
    e2e_type "n"
    e2e_wait_gone "Are you sure?"
}

# The rack picture of the loaded file's X-Wing, from the rack dialog's
# Display button; drawn in cells (tmux shows no sixel images).
enter_picture() {
    e2e_keys M-f
    e2e_wait_for "Open..."
    e2e_type "o"
    e2e_wait_for "Open File..."
    e2e_type "xw12.ovl"
    e2e_keys Enter
    e2e_wait_for "V1.2 (B-Wing)"
    e2e_open_rack_dialog
    e2e_keys M-d
    e2e_wait_gone "Weapon Rack Coordinates"
    e2e_wait_for "FRONT"
    e2e_wait_for "▀"
}
leave_picture() {
    e2e_keys Space
    e2e_wait_for "Weapon Rack Coordinates"
    e2e_wait_gone "FRONT"
}

states=(menu dialog message picture)

start_program() {
    e2e_run "$velkaro"
    e2e_wait_for "Velkaro 3.0"
    e2e_wait_for "Ctrl+Q Exit"
}

# The program ended by itself (not killed), so the shell did not put the tty
# modes back for it: the comparison with those from before is its own work.
# With a second argument: it ended by that signal once it had put the
# terminal back, with the shell's status 128 + its number.
expect_clean_end() {
    e2e_wait_exit
    if [[ -n "${2:-}" ]]; then
        local want=$((128 + $(kill -l "$2")))
        ((E2E_STATUS == want)) || e2e_fail "$1: status $E2E_STATUS, expected $want"
    else
        ((E2E_STATUS < 128)) || e2e_fail "$1: the program was killed (status $E2E_STATUS)"
    fi
    e2e_expect_terminal_restored
}

screen_with_colours() { e2e_tmux capture-pane -e -p -t "$E2E_TARGET"; }
_screen_is() { [[ "$(screen_with_colours)" == "$1" ]]; }
expect_flag() {
    local got
    got="$(e2e_tmux display-message -p -t "$E2E_TARGET" "#{$1}")"
    [[ "$got" == "$2" ]] || e2e_fail "$3: $1 is $got, expected $2"
}

for state in "${states[@]}"; do
    for sig in INT TERM HUP QUIT; do
        start_program
        "enter_$state"
        e2e_signal "$sig"
        expect_clean_end "SIG$sig with the $state" "$sig"
    done
done
start_program
e2e_keys 'C-\'
expect_clean_end "Ctrl+Backslash" QUIT

# The same screen twice, 100 ms apart: nothing left to draw.
_screen_settled() {
    local first
    first="$(screen_with_colours)"
    sleep 0.1
    [[ "$(screen_with_colours)" == "$first" ]]
}
_stopped_with_note() { [[ "$(_e2e_program_state)" == T ]] && _e2e_screen_has "Stopped"; }

# Stop and continue: HOW is TSTP (the program leaves the screen itself) or
# STOP (it cannot; the shell writes its note on the program's screen).
stop_and_continue() {
    local state="$1" how="$2" what="SIG$2 with the $1" before cursor
    start_program
    "enter_$state"
    _e2e_poll "$E2E_TIMEOUT" _screen_settled || e2e_fail "$what: the screen does not settle"
    before="$(screen_with_colours)"
    cursor="$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{cursor_flag}')"
    e2e_signal "$how"
    if [[ "$how" == TSTP ]]; then
        e2e_wait_stopped
        e2e_expect_screen_modes_normal
        e2e_wait_for "e2e: start"
    else
        # The shell's note and prompt land somewhere on the program's screen.
        _e2e_poll "$E2E_TIMEOUT" _stopped_with_note || e2e_fail "$what: the program did not stop"
    fi
    e2e_continue
    _e2e_poll "$E2E_TIMEOUT" _screen_is "$before" || {
        diff <(echo "$before") <(screen_with_colours) | head -n 20 >&2 || true
        e2e_fail "$what: the screen did not come back whole after fg"
    }
    expect_flag alternate_on 1 "$what"
    expect_flag mouse_any_flag 1 "$what"
    expect_flag cursor_flag "$cursor" "$what"
    # Keys work again: the state closes, and Exit asks as always.
    "leave_$state"
    e2e_keys C-q
    e2e_wait_for "Are you sure?"
    e2e_type "y"
    expect_clean_end "$what, then Exit"
    [[ "$E2E_STATUS" == 0 ]] || e2e_fail "$what: Exit ended with status $E2E_STATUS"
}

for state in "${states[@]}"; do
    stop_and_continue "$state" TSTP
done
stop_and_continue dialog STOP
stop_and_continue picture STOP
echo "PASS"
