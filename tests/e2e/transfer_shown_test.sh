#!/usr/bin/env bash
# Transfers that involve the craft the main window shows, in a generated V1.0
# file. From it: a hull typed into the X-Wing's box and not yet stored goes
# with the copy to User Def #1. Onto it: with User Def #1 shown, the Y-Wing
# copied to it is shown at once, and the next save writes the copy, not the
# old box texts. Saved files are compared byte for byte.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

table=177633
user1=17                  # User Def #1 of a V1.0 file

e2e_workdir shown
"$gen" overlay 1.0 XW10.OVL --seed 3 >/dev/null
cp XW10.OVL expected.ovl

# File, Transfer Ship Data..., Standard to User-Defined; KEY... in the dialog
# choose the two craft and end with Enter (OK), which the message follows.
transfer_to_user_defined() {
    e2e_keys M-f
    e2e_wait_for "Transfer Ship Data..."
    e2e_type "t"
    e2e_wait_for "Standard to User-Defined"
    e2e_type "s"
    e2e_wait_for "Transfer Data to User-Defined Ship"
    e2e_keys "$@"
    e2e_wait_for "Changes will not take effect"
    e2e_keys Enter
    e2e_wait_gone "Changes will not take effect"
    e2e_wait_gone "Transfer Data to User-Defined Ship"
}

e2e_start_editor "$velkaro"
e2e_open_file "xw10.ovl" "V1.0 (Original)"
e2e_keys Down            # the list has the focus: X-Wing
e2e_wait_for "X-Wing Starfighter"

# Tab order: list, short name, long name, cockpit, power, hull.
e2e_keys Tab Tab Tab Tab Tab End
for _ in $(seq 6); do e2e_keys BSpace; done
e2e_type "1234"
# Focus order: standard list, OK, Cancel, user-defined list.
transfer_to_user_defined Down Tab Tab Tab Down Enter   # X-Wing to 1
e2e_save_yes
put_le16 expected.ovl $((table + 224 * 0 + 46)) 1234
copy_record_fields expected.ovl "$table" 0 expected.ovl "$table" "$user1"
expect_same_bytes XW10.OVL expected.ovl

# Back from the hull box to the list, show User Def #1 (End is User Def #5),
# then copy the Y-Wing onto it.
e2e_keys BTab BTab BTab BTab BTab
e2e_keys End Up Up Up Up
e2e_wait_for "User Def #1"
# The dialog kept its choices and its focus, in the user-defined list.
transfer_to_user_defined Tab Down Enter                # Y-Wing to 1
e2e_wait_for "Y-Wing Assault Fighter"
e2e_save_yes
copy_record_fields expected.ovl "$table" 1 expected.ovl "$table" "$user1"
expect_same_bytes XW10.OVL expected.ovl

e2e_exit_yes
echo "PASS"
