#!/usr/bin/env bash
# Under LC_ALL=C the terminal gets single bytes only: not one byte of the
# program's output is 0x80 or above (so none is part of a UTF-8 sequence),
# frames, scroll bars and the marks of control bytes are the terminal's
# line-drawing characters, and the bytes 0x80 to 0xFF of a file name show as
# a placeholder. Typed characters still reach names as the game's bytes. The
# rack picture in cells keeps to that too.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir locale
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
# é (0x82), a no-break space (0xFF) and a control byte.
"$gen" overlay 1.2 $'CAF\x82\xff\x01.OVL' --seed 3 >/dev/null
e2e_start
log="$E2E_DIR/pane.log"
: >"$log"
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$log'"

SO=$'\x0e'
SI=$'\x0f'
# A row as tmux holds it, with the shifts into and out of the line-drawing
# set (SO, SI) but without colours.
acs_row() {
    local lines=()
    mapfile -t lines < <(e2e_tmux capture-pane -p -e -t "$E2E_TARGET")
    sed -e $'s/\x1b\\[[0-9;:]*m//g' <<<"${lines[$1]:-}"
}
_acs_row_is() { [[ "$(acs_row "$1")" == "$2" ]]; }
expect_acs_row() {
    _e2e_poll "$E2E_TIMEOUT" _acs_row_is "$1" "$2" ||
        e2e_fail "row $1 reads $(printf '%q' "$(acs_row "$1")"), not $(printf '%q' "$2")"
}
_acs_row_has() { [[ "$(acs_row "$1")" == *"$2"* ]]; }
expect_acs_in_row() {
    _e2e_poll "$E2E_TIMEOUT" _acs_row_has "$1" "$2" ||
        e2e_fail "row $1 reads $(printf '%q' "$(acs_row "$1")"), without $(printf '%q' "$2")"
}

e2e_run env LC_ALL=C "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_wait_for "Ctrl+Q Exit"
# The main window's double frame, drawn single.
bottom="m$(printf 'q%.0s' {1..62})j"
expect_acs_row 22 "         $SO$bottom$SI"
expect_acs_in_row 3 "$SO""x$SI File  Weapons  Options  About"
e2e_keys M-f
e2e_wait_for "x Open...                 x"
# Joined to the frame beside them in one run of the line-drawing set.
expect_acs_in_row 4 "lqqqqqqqqqqqqqqqqqqqqqqqqqk$SI"
expect_acs_in_row 6 "tqqqqqqqqqqqqqqqqqqqqqqqqqu$SI"
e2e_type "o"
e2e_wait_for "Open File..."
# The odd name first in the file list: Tab to it, then Down and Enter.
e2e_keys Tab Tab Down Enter
e2e_wait_for "Version: V1.2 (B-Wing)"
e2e_wait_for "Open File: CAF??~.OVL"
expect_acs_in_row 21 "Open File: CAF??$SO~$SI.OVL"
# The ship list's scroll bar: arrows, track and thumb; the long name's
# padding of NUL bytes as marks.
expect_acs_in_row 5 "$SO-$SI"
expect_acs_in_row 6 "$SO""0$SI"
expect_acs_in_row 19 "$SO.$SI"
expect_acs_in_row 6 "Starfighter$SO~~~~~~$SI"

# Typed characters go into names by the game's character table: é from a
# UTF-8 terminal and from an 8-bit one (0xE9) are both its byte 0x82, shown
# as the placeholder; the keys after them are not lost.
record=181077 # the X-Wing, shown after loading
cp -- $'CAF\x82\xff\x01.OVL' expected.ovl
e2e_keys Tab Tab
for _ in $(seq 30); do e2e_keys BSpace; done
e2e_type "Z"
e2e_type "é"
e2e_tmux send-keys -t "$E2E_TARGET" -H e9
e2e_type "R"
e2e_wait_for "Z??R"
e2e_save_yes
put_hex expected.ovl $((record + 10)) "5a 82 82 52 $(printf '00 %.0s' {1..20})"
expect_same_bytes $'CAF\x82\xff\x01.OVL' expected.ovl

# The rack picture, in cells of one pixel each.
e2e_open_rack_dialog
e2e_keys M-d
e2e_wait_for "FRONT"
e2e_wait_for "TOP"
e2e_keys Space
e2e_wait_for "Weapon Rack Coordinates"
e2e_keys Escape
e2e_wait_gone "Weapon Rack Coordinates"

e2e_keys C-q
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored

if LC_ALL=C grep -aq $'[\x80-\xff]' "$log"; then
    LC_ALL=C grep -ao $'.\{0,20\}[\x80-\xff]' "$log" | head -n 5 | od -c | head -n 10 >&2
    e2e_fail "the terminal received bytes above 0x7F"
fi
LC_ALL=C grep -aqF "$SO" "$log" || e2e_fail "the terminal never shifted to its line-drawing set"

# The same file in a UTF-8 locale: UTF-8, as before.
: >"$log"
e2e_run "$velkaro"
e2e_wait_for "╚══════════════════════════════════════════════════════════════╝"
e2e_keys C-q
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
LC_ALL=C grep -aqF "══════" "$log" || e2e_fail "no UTF-8 frame in a UTF-8 locale"
echo "PASS"
