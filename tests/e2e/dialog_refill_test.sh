#!/usr/bin/env bash
# The rack dialog keeps the craft it was opened for: an undo of a change to
# another craft (F6, A-Wing changed, F6, Alt+Backspace) refills it from the
# X-Wing, and its OK writes into the X-Wing; a transfer onto its craft
# refills it with the copy, which its OK then keeps. An undo never drops text
# typed into the main window: the first one takes the typing back, Ctrl+Y
# brings it again. Saved files are compared byte for byte.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir refill
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
cp XW12.OVL before.ovl
table=181077
xwing=$table
slot5=$((table + 224 * 22))  # User Def #5 of a 1.2 file
rack0x=106                   # record-relative
x0=$(s16_at XW12.OVL $((xwing + rack0x)))
hull=$(le16_at XW12.OVL $((xwing + 46)))

e2e_start

start_on_xwing() {
    cp before.ovl XW12.OVL
    cp before.ovl expected.ovl
    e2e_run "$velkaro"
    e2e_wait_for "Velkaro 3.0"
    e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
    e2e_keys Down # the list has the focus: X-Wing
    e2e_wait_for "X-Wing Starfighter"
}
save_and_exit() {
    e2e_save_yes
    e2e_exit_yes
}
# The main window's hull box, which has the focus, on the screen's row 15.
expect_hull() { e2e_expect_line 15 "║$1 "; }

# Undo: the dialog stays with the X-Wing.
start_on_xwing
e2e_open_rack_dialog "X-Wing Starfighter"
e2e_keys F6 Down Down
e2e_wait_for "A-Wing Interceptor"
e2e_keys Tab Tab Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "1111"
e2e_keys BTab BTab BTab BTab BTab Down # stored by the change of craft
e2e_wait_for "Alt+Backspace Undo"
e2e_keys F6
e2e_wait_for "Weapon Rack Coordinates"
e2e_keys M-BSpace
e2e_wait_for "Ctrl+Y Redo"
e2e_wait_gone "Alt+Backspace Undo"
e2e_wait_for "Rack Positions for: X-Wing Starfighter"
e2e_keys C-Up
e2e_wait_for " X $((x0 + 100)) "
e2e_keys Enter
e2e_wait_gone "Weapon Rack Coordinates"
save_and_exit
put_le16 expected.ovl $((xwing + rack0x)) $((x0 + 100))
expect_same_bytes XW12.OVL expected.ovl

# A transfer of User Def #5 onto the X-Wing, the dialog untouched, then OK.
start_on_xwing
e2e_open_rack_dialog "X-Wing Starfighter"
e2e_keys F6 Down Down
e2e_wait_for "A-Wing Interceptor"
e2e_keys M-f
e2e_wait_for "Transfer Ship Data..."
e2e_type "t"
e2e_wait_for "User-Defined to Standard"
e2e_type "u"
e2e_wait_for "Transfer Data to Standard Ship"
e2e_keys Down BTab End # X-Wing, and user-defined slot 5
e2e_keys Enter
e2e_wait_for "Changes will not take effect"
e2e_keys Enter
e2e_wait_gone "Changes will not take effect"
e2e_keys F6
e2e_wait_for "Rack Positions for: User Craft 5"
e2e_keys Enter
e2e_wait_gone "Weapon Rack Coordinates"
save_and_exit
copy_record_fields before.ovl "$table" 22 expected.ovl "$table" 0
expect_same_bytes XW12.OVL expected.ovl
cmp -s <(dd if=XW12.OVL bs=1 skip=$((xwing + rack0x)) count=96 status=none) \
    <(dd if=XW12.OVL bs=1 skip=$((slot5 + rack0x)) count=96 status=none) ||
    e2e_fail "the X-Wing's racks are not those of User Def #5"

# Hull 450 typed, a rack changed: Alt+Backspace takes the typing back first.
start_on_xwing
e2e_keys Tab Tab Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "450"
e2e_open_rack_dialog "X-Wing Starfighter"
e2e_keys C-Up
e2e_wait_for " X $((x0 + 100)) "
e2e_keys Enter
e2e_wait_gone "Weapon Rack Coordinates"
expect_hull 450
e2e_keys M-BSpace
expect_hull "$hull"
e2e_wait_for "Ctrl+Y Redo"
e2e_keys M-BSpace
e2e_wait_gone "Alt+Backspace Undo"
e2e_keys C-y
e2e_wait_for "Alt+Backspace Undo"
expect_hull "$hull"
e2e_keys C-y
expect_hull 450
e2e_wait_gone "Ctrl+Y Redo"
save_and_exit
put_le16 expected.ovl $((xwing + rack0x)) $((x0 + 100))
put_le16 expected.ovl $((xwing + 46)) 450
expect_same_bytes XW12.OVL expected.ovl
echo "PASS"
