#!/usr/bin/env bash
# With TERM=xterm (8 colours) the screen's roles keep colours of their own:
# the blue title bar and the menu bar (light blue, shown cyan), disabled menu
# items on it still readable (black on cyan), an inactive title bar (dark
# grey, shown magenta) apart from the black desktop, white labels and focus
# frames on the light grey face readable (bold blue). tmux keeps the colours
# it was sent; capture-pane -e shows them as SGR numbers.
set -euo pipefail
velkaro="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir eightcolours
e2e_start

# The colour parameters set on a row, in order: "44 1 37 ..."
sgr_of_row() {
    local lines=()
    mapfile -t lines < <(e2e_tmux capture-pane -p -e -t "$E2E_TARGET")
    grep -o $'\x1b\\[[0-9;]*m' <<<"${lines[$1]:-}" | tr -d $'\x1b[m' | tr ';\n' '  '
}
expect_row_colours() {
    local row="$1" has="$2" lacks="$3" got
    got=" $(sgr_of_row "$row") "
    [[ "$got" == *" $has "* ]] || e2e_fail "row $row has no SGR $has: $got"
    [[ "$got" != *" $lacks "* ]] || e2e_fail "row $row has SGR $lacks: $got"
}

e2e_run env TERM=xterm "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_wait_for "Ctrl+Q Exit"
expect_row_colours 2 44 46   # title bar: blue, no cyan
expect_row_colours 3 46 44   # menu bar: cyan, no blue
# Weapons and Options, disabled before a file is loaded: black on cyan.
[[ "$(e2e_tmux capture-pane -p -e -t "$E2E_TARGET" | sed -n 4p)" == *$'\x1b[30m\x1b[46m Weapons  Options'* ]] ||
    e2e_fail "the disabled menu items are not black on cyan: $(sgr_of_row 3)"
# White on the light grey face (the labels "Open File:" and "Version:", the
# frames of the focused control) is bold blue: never grey on grey.
row_text() { e2e_tmux capture-pane -p -e -t "$E2E_TARGET" | sed -n "$(($1 + 1))p"; }
expect_blue_before() {
    local row="$1" text="$2" got
    got="$(row_text "$row")"
    [[ "$got" == *$'\x1b[34m'"$text"* ]] || e2e_fail "row $row: no blue before '$text': $(cat -v <<<"$got")"
    [[ "$got" == *$'\x1b[1m'* ]] || e2e_fail "row $row: not bold: $(cat -v <<<"$got")"
}
expect_blue_before 21 " Open File: "
expect_blue_before 21 " Version: "
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
# The name box has the focus: its double frame.
expect_blue_before 7 "╔══════════════════╗"
e2e_keys Escape
e2e_wait_gone "Open File..."
e2e_keys M-a
e2e_wait_for "OK"
expect_row_colours 2 45 44   # the main window's title bar, inactive: magenta
e2e_keys Enter
e2e_wait_gone "Copyright"
e2e_keys C-q
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored
echo "PASS"
