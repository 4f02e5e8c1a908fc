#!/usr/bin/env bash
# A terminal that cannot hide the cursor (TERM=xterm-color has no civis):
# wherever no caret is shown the cursor waits in the bottom-right cell, not
# after the last text drawn; where a caret is shown it is there.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir cursor
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
e2e_start

cursor_at() { e2e_tmux display-message -p -t "$E2E_TARGET" '#{cursor_x} #{cursor_y}'; }
_cursor_is() { [[ "$(cursor_at)" == "$1" ]]; }
expect_cursor() {
    _e2e_poll "$E2E_TIMEOUT" _cursor_is "$1" ||
        e2e_fail "the cursor is at $(cursor_at) (column row), not $1: $2"
}
parked="79 24"

e2e_run env TERM=xterm-color "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_wait_for "Ctrl+Q Exit"
expect_cursor "$parked" "the main window at the start"
e2e_keys M-f
e2e_wait_for "Open..."
expect_cursor "$parked" "the File menu"
e2e_type "o"
e2e_wait_for "Open File..."
# The caret in the empty name box: its first cell.
read -r box_col box_row < <(cursor_at)
[[ "$box_col $box_row" != "$parked" ]] || e2e_fail "no caret in the name box"
e2e_type "xw"
expect_cursor "$((box_col + 2)) $box_row" "after two typed characters"
e2e_keys Tab Tab
expect_cursor "$parked" "the file list"
e2e_keys Down Enter
e2e_wait_for "Version: V1.2 (B-Wing)"
expect_cursor "$parked" "the ship list after the load"
e2e_keys M-a
e2e_wait_for "About..."
expect_cursor "$parked" "a message box"
e2e_keys Enter
e2e_wait_gone "About..."
e2e_exit_yes
echo "PASS"
