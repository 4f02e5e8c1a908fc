#!/usr/bin/env bash
# Unsaved work is never lost without a question: the mark beside the file's
# name, the question before File > Open replaces it, Ctrl+C typed as Exit
# (Yes, No and Cancel when there are unsaved changes, racks typed in the
# open rack dialog among them), "Saved" on the hint line after a save, and a SIGINT sent from elsewhere ending the program by
# the signal. The file is compared byte for byte after each way out.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir unsaved
"$gen" overlay 1.2 XW12.OVL --seed 5 >/dev/null
"$gen" overlay 1.0 XW10.OVL --seed 6 >/dev/null
cp XW12.OVL before.ovl
cp XW12.OVL expected.ovl
hull=$((181077 + 46))  # X-Wing's hull in a 1.2 file

e2e_start

# X-Wing's hull typed as 4321 (the list has the focus; Tab order: list,
# short name, long name, cockpit, power, hull).
type_hull() {
    e2e_keys Down Tab Tab Tab Tab Tab
    for _ in $(seq 8); do e2e_keys BSpace; done
    e2e_type "4321"
}

# XW12.OVL as it was before, opened, with the hull typed.
start_with_typed_hull() {
    cp before.ovl XW12.OVL
    e2e_run "$velkaro"
    e2e_wait_for "Velkaro 3.0"
    e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
    type_hull
    e2e_wait_for "XW12.OVL *"
}

e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
# Nothing unsaved: Ctrl+C asks as Exit always did.
e2e_keys C-c
e2e_wait_for "Are you sure?"
e2e_type "n"
e2e_wait_gone "Are you sure?"
[[ "$(e2e_screen)" != *"XW12.OVL *"* ]] || e2e_fail "marked before any change"

type_hull
e2e_wait_for "XW12.OVL *"
# Y-Wing picked: the change is stored, and can be undone.
e2e_keys BTab BTab BTab BTab BTab Down
e2e_wait_for "Alt+Backspace Undo"
e2e_wait_for "XW12.OVL *"

# File > Open, another file: the question; No keeps everything.
e2e_open_file "xw10.ovl"
e2e_wait_for "XW12.OVL has unsaved changes. Discard them?"
e2e_type "n"
e2e_wait_gone "Discard them?"
e2e_wait_for "Open File..."
e2e_keys Escape
e2e_wait_gone "Open File..."
e2e_wait_for "V1.2 (B-Wing)"
e2e_wait_for "XW12.OVL *"
e2e_wait_for "Alt+Backspace Undo"

# Ctrl+C: save first? Escape and Enter (the default) both cancel.
for key in Escape Enter; do
    e2e_keys C-c
    e2e_wait_for "Save the changes to XW12.OVL before exiting?"
    e2e_keys "$key"
    e2e_wait_gone "before exiting?"
    kill -0 "$(e2e_pid)" 2>/dev/null || e2e_fail "Cancel ($key) ended the program"
done
expect_same_bytes XW12.OVL before.ovl

# Yes saves as Save does, with its own question, then ends the program.
e2e_keys C-c
e2e_wait_for "before exiting?"
e2e_type "y"
e2e_wait_for "About to save changes!"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored
put_le16 expected.ovl "$hull" 4321
expect_same_bytes XW12.OVL expected.ovl

# Save by the menu: "Saved" on the hint line until the next key, no mark.
start_with_typed_hull
e2e_save_yes
e2e_expect_line 24 "Saved XW12.OVL"
e2e_wait_gone "XW12.OVL *"
expect_same_bytes XW12.OVL expected.ovl
e2e_keys Left
e2e_wait_gone "Saved XW12.OVL"
e2e_expect_line 24 "Exit"

# No exits without saving.
e2e_type "9"
e2e_wait_for "XW12.OVL *"
e2e_keys C-c
e2e_wait_for "before exiting?"
e2e_type "n"
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored
expect_same_bytes XW12.OVL expected.ovl

# Racks typed in the open rack dialog are unsaved too: Exit's Yes takes them
# as the dialog's OK would, then saves.
cp before.ovl XW12.OVL
e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
e2e_keys Down
e2e_wait_for "X-Wing Starfighter"
xwing=181077
x0=$(s16_at XW12.OVL $((xwing + 106)))
e2e_open_rack_dialog "X-Wing Starfighter"
e2e_keys C-Up
e2e_wait_for " X $((x0 + 100)) "
e2e_keys C-c
e2e_wait_for "Save the changes to XW12.OVL before exiting?"
e2e_type "y"
e2e_wait_for "About to save changes!"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
cp before.ovl racks.ovl
put_le16 racks.ovl $((xwing + 106)) $((x0 + 100))
expect_same_bytes XW12.OVL racks.ovl

# A SIGINT sent from elsewhere is no Ctrl+C: the program ends by it (130)
# with the terminal handed back, asking nothing and writing nothing.
start_with_typed_hull
e2e_signal INT
e2e_wait_exit
e2e_expect_status 130
e2e_expect_terminal_restored
expect_same_bytes XW12.OVL before.ovl
echo "PASS"
