# Helpers for end-to-end tests, to be sourced by a *_test.sh script.
#
# The program under test runs in an interactive job-control shell inside a
# detached tmux server of its own (socket velkaro-e2e-<pid>), in a window of
# 80x25 with TERM=screen-256color and LANG=C.UTF-8. The shell notes the terminal modes before
# and after the program, its pid and its exit status, so a test can check
# that the terminal was handed back in its normal state, also while it is
# stopped with Ctrl+Z.
#
#   e2e_start                   server, window and shell (prompt "e2e$ ")
#   e2e_run PROGRAM [ARG...]    types the command at the prompt and runs it
#   e2e_screen                  the window's text, one line per row
#   e2e_row ROW                 one row's text (rows count from 0)
#   e2e_wait_for TEXT [SECS]    waits until TEXT is on screen
#   e2e_wait_gone TEXT [SECS]   waits until TEXT is no longer on screen
#   e2e_expect_line ROW TEXT [SECS]  waits until row ROW contains TEXT
#   e2e_keys KEY...             tmux send-keys names: Enter, Escape, F10, M-f, S-Up, C-Down
#   e2e_type TEXT               types TEXT literally
#   e2e_resize COLS ROWS        gives the window a new size
#   e2e_pid                     pid of the running program
#   e2e_signal SIGNAL           sends SIGNAL (TERM, HUP, ...) to the program
#   e2e_wait_stopped [SECS]     after Ctrl+Z: the program stopped, the prompt is back
#   e2e_continue [SECS]         types fg and waits until the program runs again
#   e2e_wait_exit [SECS]        waits until the program ended; sets E2E_STATUS
#   e2e_expect_status N         the program's exit status was N
#   e2e_expect_screen_modes_normal  normal screen, cursor on, no keypad or mouse modes
#   e2e_expect_terminal_restored  that, and tty modes, screen text and prompt as before
#   e2e_fail MESSAGE            reports MESSAGE with the screen and ends the test
#   e2e_workdir [TAG]           a scratch folder, made the working directory
#   e2e_start_editor PROGRAM    e2e_start, runs PROGRAM, waits for its main window
#                               and for the terminal to stop echoing keys
#   e2e_open_file NAME [TEXT]   File, Open..., NAME, Enter; waits for TEXT
#   e2e_save_yes                File, Save..., Yes
#   e2e_exit_yes                File, Exit, Yes; status 0 and terminal restored
#
# With E2E_WINE set the program is velkaro.exe under wine (tests/win32/e2e):
# the terminal's line modes are checked after it, its screen is wine's.
#   e2e_exit_discarding         File, Exit, No to saving the unsaved changes; the same
#   e2e_exit_answering Q KEY    File, Exit, the unsaved-changes question Q answered KEY
#
# Waits poll every 50 ms up to a deadline (default 10 s, E2E_TIMEOUT), so a
# test takes as long as the program needs and no longer. The server and the
# scratch folder go away when the test script exits (E2E_KEEP=1 keeps the folder).

E2E_SOCKET="velkaro-e2e-$$"
E2E_TARGET="e2e"
E2E_TIMEOUT="${E2E_TIMEOUT:-10}"
E2E_DIR=""
E2E_STATUS=""
E2E_SOCKET_PATH=""

# A server of our own, also when the tests themselves run inside tmux.
e2e_tmux() { env -u TMUX tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

_e2e_now_ms() {
    if [[ -n "${EPOCHREALTIME:-}" ]]; then
        local t="${EPOCHREALTIME/[.,]/}"
        echo $((10#$t / 1000))
    else
        echo $(($(date +%s%N) / 1000000))
    fi
}

# Runs the command CHECK... every 50 ms until it succeeds or SECS pass.
_e2e_poll() {
    local secs="$1"
    shift
    local deadline=$(($(_e2e_now_ms) + secs * 1000))
    while :; do
        "$@" && return 0
        _e2e_pane_dead && return 1
        (($(_e2e_now_ms) >= deadline)) && return 1
        sleep 0.05
    done
}

_e2e_pane_dead() {
    [[ "$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_dead}' 2>/dev/null)" == 1 ]]
}

e2e_cleanup() {
    e2e_tmux kill-server >/dev/null 2>&1 || true
    # The server leaves its socket behind.
    if [[ -n "$E2E_SOCKET_PATH" && -S "$E2E_SOCKET_PATH" ]]; then rm -f -- "$E2E_SOCKET_PATH"; fi
    if [[ -n "$E2E_DIR" && -z "${E2E_KEEP:-}" ]]; then
        rm -rf -- "$E2E_DIR"
    fi
    if [[ -n "${E2E_WORK:-}" && -z "${E2E_KEEP:-}" ]]; then
        chmod -R u+rwx -- "$E2E_WORK" 2>/dev/null || true
        rm -rf -- "$E2E_WORK"
    fi
}

# A scratch folder for the files of a test, made the working directory (of
# this script and, when called before e2e_start, of the program); removed at
# the end like the rest.
e2e_workdir() {
    E2E_WORK="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-${1:-work}.XXXXXX")"
    trap e2e_cleanup EXIT
    cd "$E2E_WORK"
}

# The program's own steps that many tests take.
e2e_start_editor() {
    e2e_start
    e2e_run "$1"
    e2e_wait_for "Velkaro 3.0"
    # Wine's console draws before it takes the terminal out of line mode: a
    # key sent in between is echoed by the terminal and scrolls the screen
    # under the console's feet. Keys go once the terminal no longer echoes.
    _e2e_poll "$E2E_TIMEOUT" _e2e_keyboard_taken || e2e_fail "the terminal still echoes typed keys"
}

_e2e_keyboard_taken() {
    local tty
    tty="$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_tty}')" || return 1
    local modes
    modes="$(stty -a <"$tty" 2>/dev/null | tr '\n;' '  ')" || return 1
    [[ " $modes " == *" -echo "* ]]
}

# Weapons, Configure Weapon Racks...; then waits for the dialog, and for its
# caption naming CRAFT (a long name) if given.
e2e_open_rack_dialog() {
    e2e_keys M-w
    e2e_wait_for "Configure Weapon Racks..."
    e2e_type "r"
    e2e_wait_for "Weapon Rack Coordinates"
    [[ -z "${1:-}" ]] || e2e_wait_for "Rack Positions for: $1"
}

# File, Open..., NAME, Enter; then waits for TEXT (the version label) if given.
e2e_open_file() {
    e2e_keys M-f
    e2e_wait_for "Open..."
    e2e_type "o"
    e2e_wait_for "Open File..."
    e2e_type "$1"
    e2e_keys Enter
    if [[ -n "${2:-}" ]]; then e2e_wait_for "$2"; fi
}

# File, Save..., Yes.
e2e_save_yes() {
    e2e_keys M-f
    e2e_wait_for "Save As..."
    e2e_type "s"
    e2e_wait_for "Save Changes..."
    e2e_type "y"
    e2e_wait_gone "Save Changes..."
}

# File, Exit, Yes; the program must end with status 0 and the terminal as before.
e2e_exit_yes() {
    e2e_keys M-f
    e2e_wait_for "Exit"
    e2e_type "x"
    e2e_wait_for "Are you sure?"
    e2e_type "y"
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_terminal_restored
}

# File, Exit with unsaved changes, No to saving them; as e2e_exit_yes.
e2e_exit_discarding() { e2e_exit_answering "before exiting?" n; }

# File, Exit, then the question QUESTION about unsaved changes answered
# with KEY, after which the program ends; as e2e_exit_yes.
e2e_exit_answering() {
    e2e_keys M-f
    e2e_wait_for "Exit"
    e2e_type "x"
    e2e_wait_for "$1"
    e2e_type "$2"
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_terminal_restored
}

e2e_screen() { e2e_tmux capture-pane -p -t "$E2E_TARGET"; }

e2e_row() {
    local lines=()
    mapfile -t lines < <(e2e_screen)
    printf '%s\n' "${lines[$1]:-}"
}

e2e_fail() {
    {
        echo "FAIL: $*"
        echo "--- screen ---"
        local line
        while IFS= read -r line; do echo "|$line"; done < <(e2e_screen 2>/dev/null)
        echo "--------------"
        if _e2e_pane_dead; then echo "(the shell in the window has ended)"; fi
    } >&2
    exit 1
}

e2e_start() {
    E2E_DIR="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-e2e.XXXXXX")"
    trap e2e_cleanup EXIT
    # The program runs as the shell's job by itself, so that a stop (Ctrl+Z)
    # is the program's own; the shell notes the terminal before it starts
    # and, at the first prompt after it ended, after it.
    {
        printf 'e2e_dir=%q\n' "$E2E_DIR"
        # What a program ended from outside keeps stays with the test.
        printf 'export XDG_STATE_HOME=%q\n' "$E2E_DIR/state"
        cat <<'EOF'
PS1='e2e$ '
# The programs run in a UTF-8 locale unless a test says otherwise.
unset LC_ALL LC_CTYPE
export LANG=C.UTF-8
PS2='> '
HISTFILE=/dev/null
set +o history
e2e_running=
e2e_before() {
    e2e_running=1
    rm -f -- "$e2e_dir/status" "$e2e_dir/pid"
    stty -g >"$e2e_dir/stty.before"
    stty -a >"$e2e_dir/stty.before.txt"
    echo "e2e: start"
}
e2e_after() {
    local status=$? stopped
    stopped="$(jobs -p)"
    [[ -n "$e2e_running" && -z "$stopped" ]] || return 0
    e2e_running=
    stty -g >"$e2e_dir/stty.after"
    stty -a >"$e2e_dir/stty.after.txt"
    echo "$status" >"$e2e_dir/status.new" && mv -- "$e2e_dir/status.new" "$e2e_dir/status"
    echo "e2e: exit $status"
}
PROMPT_COMMAND=e2e_after
EOF
    } >"$E2E_DIR/rc"
    # Records its pid and becomes the program: one process, the shell's job.
    # shellcheck disable=SC2016  # expanded by that script, not here
    printf '%s\n' '#!/bin/sh' 'echo $$ >"$E2E_PID.new" && mv "$E2E_PID.new" "$E2E_PID" && exec "$@"' \
        >"$E2E_DIR/exec"
    chmod +x "$E2E_DIR/exec"
    e2e_tmux start-server \; \
        set -g default-terminal screen-256color \; \
        set -g escape-time 0 \; \
        set -g status off \; \
        set -g default-size 80x25 \; \
        set -wg remain-on-exit on \; \
        new-session -d -s "$E2E_TARGET" -x 80 -y 25 -c "$PWD" -- \
        bash --noprofile --rcfile "$E2E_DIR/rc" --noediting -i ||
        e2e_fail "cannot start tmux"
    E2E_SOCKET_PATH="$(e2e_tmux display-message -p '#{socket_path}')"
    _e2e_poll "$E2E_TIMEOUT" _e2e_screen_has 'e2e$' || e2e_fail "no shell prompt"
    local size
    size="$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_width}x#{pane_height}')"
    [[ "$size" == 80x25 ]] || e2e_fail "window is $size, not 80x25"
}

e2e_run() {
    rm -f -- "$E2E_DIR/status" "$E2E_DIR/pid"
    E2E_STATUS=""
    local line
    line="e2e_before; E2E_PID=$(printf '%q' "$E2E_DIR/pid") $(printf '%q ' "$E2E_DIR/exec" "$@")"
    e2e_type "$line"
    e2e_tmux send-keys -t "$E2E_TARGET" Enter
    _e2e_poll "$E2E_TIMEOUT" test -s "$E2E_DIR/pid" || e2e_fail "the program did not start: $*"
}

_e2e_screen_has() { [[ "$(e2e_screen)" == *"$1"* ]]; }
_e2e_screen_lacks() { ! _e2e_screen_has "$1"; }
_e2e_row_has() { [[ "$(e2e_row "$1")" == *"$2"* ]]; }

e2e_wait_for() {
    _e2e_poll "${2:-$E2E_TIMEOUT}" _e2e_screen_has "$1" || e2e_fail "not on screen: '$1'"
}

e2e_wait_gone() {
    _e2e_poll "${2:-$E2E_TIMEOUT}" _e2e_screen_lacks "$1" || e2e_fail "still on screen: '$1'"
}

e2e_expect_line() {
    _e2e_poll "${3:-$E2E_TIMEOUT}" _e2e_row_has "$1" "$2" ||
        e2e_fail "row $1 does not contain '$2'; it reads '$(e2e_row "$1")'"
}

# tmux takes a ';' that ends an argument for a command separator.
_e2e_keep_semicolon() {
    if [[ "$1" == *';' ]]; then printf '%s\\;' "${1%;}"; else printf '%s' "$1"; fi
}

e2e_keys() {
    local keys=() k
    for k in "$@"; do keys+=("$(_e2e_keep_semicolon "$k")"); done
    e2e_tmux send-keys -t "$E2E_TARGET" "${keys[@]}"
}

e2e_type() { e2e_tmux send-keys -t "$E2E_TARGET" -l -- "$(_e2e_keep_semicolon "$1")"; }

e2e_resize() { e2e_tmux resize-window -t "$E2E_TARGET" -x "$1" -y "$2"; }

e2e_pid() {
    [[ -s "$E2E_DIR/pid" ]] || e2e_fail "no program running"
    cat -- "$E2E_DIR/pid"
}

e2e_signal() { kill -s "$1" "$(e2e_pid)" || e2e_fail "cannot send SIG$1"; }

_e2e_program_state() { cut -d' ' -f3 "/proc/$(e2e_pid)/stat" 2>/dev/null; }
_e2e_program_stopped() { [[ "$(_e2e_program_state)" == T ]] && _e2e_prompt_last; }
_e2e_program_running() { [[ "$(_e2e_program_state)" =~ ^[RSD]$ ]]; }

# After Ctrl+Z: the program has stopped and the shell shows its prompt.
e2e_wait_stopped() {
    _e2e_poll "${1:-$E2E_TIMEOUT}" _e2e_program_stopped || e2e_fail "the program did not stop"
}

# Brings the stopped program back with the shell's fg.
e2e_continue() {
    e2e_type fg
    e2e_keys Enter
    _e2e_poll "${1:-$E2E_TIMEOUT}" _e2e_program_running || e2e_fail "the program did not continue"
}

e2e_wait_exit() {
    _e2e_poll "${1:-$E2E_TIMEOUT}" test -s "$E2E_DIR/status" || e2e_fail "the program did not end"
    E2E_STATUS="$(cat -- "$E2E_DIR/status")"
    # The shell's note of the end, then its prompt.
    _e2e_poll "$E2E_TIMEOUT" _e2e_prompt_last || e2e_fail "no shell prompt after the program"
}

e2e_expect_status() {
    [[ "$E2E_STATUS" == "$1" ]] || e2e_fail "exit status $E2E_STATUS, expected $1"
}

# The last line with text is a bare prompt.
_e2e_prompt_last() {
    local line last=""
    while IFS= read -r line; do
        [[ "$line" =~ [^[:space:]] ]] && last="$line"
    done < <(e2e_screen)
    [[ "$last" =~ ^e2e\$[[:space:]]*$ ]]
}

# The number of the last screen line (from 1) that contains TEXT, or nothing.
_e2e_last_line_with() {
    local line n=0 found=""
    while IFS= read -r line; do
        n=$((n + 1))
        [[ "$line" == *"$1"* ]] && found=$n
    done < <(e2e_screen)
    echo "$found"
}

_e2e_flag_is() {
    local got
    got="$(e2e_tmux display-message -p -t "$E2E_TARGET" "#{$1}")"
    [[ "$got" == "$2" ]] || e2e_fail "after the program $1 is $got, expected $2"
}

# Normal screen, cursor shown, no keypad or mouse modes: as a shell expects.
e2e_expect_screen_modes_normal() {
    _e2e_flag_is alternate_on 0
    _e2e_flag_is cursor_flag 1
    _e2e_flag_is keypad_cursor_flag 0
    _e2e_flag_is keypad_flag 0
    _e2e_flag_is mouse_any_flag 0
}

# A program killed by a signal gets its tty modes put back by the shell,
# which hides whether it did so itself; the screen modes still tell.
e2e_expect_terminal_restored() {
    [[ -s "$E2E_DIR/status" ]] || e2e_fail "the program has not ended"
    # The line discipline exactly as before: echo, canonical input, signals.
    if [[ "$(cat -- "$E2E_DIR/stty.before")" != "$(cat -- "$E2E_DIR/stty.after")" ]]; then
        echo "stty before: $(tr '\n' ' ' <"$E2E_DIR/stty.before.txt")" >&2
        echo "stty after:  $(tr '\n' ' ' <"$E2E_DIR/stty.after.txt")" >&2
        e2e_fail "terminal modes differ from those before the program"
    fi
    local mode settings
    settings=" $(tr '\n;' '  ' <"$E2E_DIR/stty.after.txt") "
    for mode in echo icanon isig icrnl opost; do
        [[ "$settings" == *" -$mode "* ]] && e2e_fail "terminal left with -$mode"
    done
    # Under wine (E2E_WINE set) wine's console draws on the terminal, and the
    # screen it leaves is its own: the program hands back its console's.
    [[ -n "${E2E_WINE:-}" ]] && return 0
    e2e_expect_screen_modes_normal
    # Back on the normal screen the text from before the program shows again,
    # above the shell's note of the end and a fresh prompt.
    local start end
    start="$(_e2e_last_line_with 'e2e: start')"
    end="$(_e2e_last_line_with "e2e: exit $E2E_STATUS")"
    [[ -n "$start" ]] || e2e_fail "the text from before the program is gone"
    [[ -n "$end" && "$end" -gt "$start" ]] || e2e_fail "no 'e2e: exit' line below the start line"
    _e2e_prompt_last || e2e_fail "the last line is not the shell prompt"
}

# A copy of PROGRAM, with its command-line module beside it, in DIR, where
# the user nobody can run it: the build folder may be closed to other users.
# Prints the copy's path.
e2e_program_for_anyone() {
    local program="$1" dir="$2"
    mkdir -p -- "$dir"
    chmod 0755 -- "$dir"
    cp -- "$program" "$dir/velkaro"
    local module
    module="$(dirname -- "$program")/libvelkaro-commands.so"
    [[ ! -f $module ]] || cp -- "$module" "$dir/"
    chmod -R a+rX -- "$dir"
    echo "$dir/velkaro"
}
