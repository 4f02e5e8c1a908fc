#!/usr/bin/env bash
# Weapons of the X-Wing in a generated V1.2 file: change energy slot 1 to
# I Lasers with its start after its end, get the order message, fix the
# racks, OK and save; then step rack 0's X with Ctrl+Up, look at the rack
# picture (cells: tmux shows no sixel), come back to the dialog, OK and save.
# The file must hold exactly the expected bytes each time.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir weap
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
cp XW12.OVL expected.ovl
record=181077   # the X-Wing, current after loading

e2e_start_editor "$velkaro"
e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"

# The generated X-Wing: R Lasers on racks 0 to 3, Torpedos on 4 and 5.
e2e_keys M-w
e2e_wait_for "Choose Weapons to Install..."
e2e_type "w"
e2e_wait_for "Weapons To Install"
e2e_wait_for "R Lasers"
e2e_wait_for "Torpedos"
# Focus on chW1; Down picks the next list item in a combo box.
e2e_keys Tab Down
e2e_wait_for "I Lasers"
e2e_keys Tab Down Down Down Down Down
e2e_keys Enter
e2e_wait_for "Invalid Rack Assignment"
e2e_wait_for "Starting position for Energy Weapon 1"
e2e_wait_for "must be same or before Ending Position"
e2e_keys Enter
e2e_wait_gone "Invalid Rack Assignment"
e2e_wait_for "Weapons To Install"
# Back in the start box: 5 -> 1; then the end box: 3 -> 2.
e2e_keys Up Up Up Up Tab Up
e2e_keys Enter
e2e_wait_gone "Weapons To Install"
e2e_save_yes
put_hex expected.ovl $((record + 77)) "14"   # I Lasers
put_hex expected.ovl $((record + 81)) "01"   # start rack
put_hex expected.ovl $((record + 85)) "02"   # end rack
expect_same_bytes XW12.OVL expected.ovl

x0=$(s16_at XW12.OVL $((record + 106)))
y0=$(s16_at XW12.OVL $((record + 108)))
e2e_open_rack_dialog "X-Wing Starfighter"
e2e_keys C-Up              # X of rack 0 + 100
e2e_wait_for " X $((x0 + 100)) "
e2e_keys M-d
e2e_wait_gone "Weapon Rack Coordinates"
e2e_wait_for "FRONT"
e2e_wait_for "TOP"
e2e_wait_for "▀"
e2e_screen | grep -q "Velkaro 3.0" && e2e_fail "the main window shows through the picture"
e2e_keys Space
e2e_wait_for "Weapon Rack Coordinates"
e2e_wait_gone "FRONT"
e2e_wait_for " X $((x0 + 100)) "
e2e_wait_for " Y $y0 "
e2e_keys M-o               # the focus is on Display: Alt+O for OK
e2e_wait_gone "Weapon Rack Coordinates"
e2e_save_yes
put_le16 expected.ovl $((record + 106)) $((x0 + 100))
expect_same_bytes XW12.OVL expected.ovl

e2e_exit_yes
echo "PASS"
