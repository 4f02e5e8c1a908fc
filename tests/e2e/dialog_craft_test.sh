#!/usr/bin/env bash
# The weapons and rack dialogs stay with the craft they were opened for while
# the user moves the main window on (F6, Down, F6): the rack dialog opened for
# the X-Wing, OK pressed with the Y-Wing shown, changes the X-Wing's racks;
# the weapons dialog opened for the Y-Wing, OK pressed with the X-Wing shown,
# changes the Y-Wing's weapons. Saved files are compared byte for byte.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir craft
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
cp XW12.OVL expected.ovl
xwing=181077
ywing=$((xwing + 224))

e2e_start_editor "$velkaro"
e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
e2e_keys Down            # the list has the focus: X-Wing
e2e_wait_for "X-Wing Starfighter"

# Racks of the X-Wing: rack 0's X + 100.
x0=$(s16_at XW12.OVL $((xwing + 106)))
e2e_open_rack_dialog "X-Wing Starfighter"
e2e_keys C-Up
e2e_wait_for " X $((x0 + 100)) "
# To the main window, on to the Y-Wing, back to the dialog and OK.
e2e_keys F6
e2e_keys Down
e2e_wait_for "Y-Wing Assault Fighter"
e2e_keys F6
e2e_wait_for " X $((x0 + 100)) "
e2e_keys Enter
e2e_wait_gone "Weapon Rack Coordinates"
e2e_save_yes
put_le16 expected.ovl $((xwing + 106)) $((x0 + 100))
expect_same_bytes XW12.OVL expected.ovl

# Weapons of the Y-Wing: energy slot 1 to the next type in the list.
e2e_wait_for "Y-Wing Assault Fighter"
e2e_keys M-w
e2e_wait_for "Choose Weapons to Install..."
e2e_type "w"
e2e_wait_for "Weapons To Install"
e2e_wait_for "R Lasers"
e2e_keys Tab Down
e2e_wait_for "I Lasers"
e2e_keys F6
e2e_keys Up
e2e_wait_for "X-Wing Starfighter"
e2e_keys F6
e2e_wait_for "Weapons To Install"
e2e_keys Enter
e2e_wait_gone "Weapons To Install"
e2e_save_yes
put_hex expected.ovl $((ywing + 77)) "14"   # I Lasers
expect_same_bytes XW12.OVL expected.ovl

e2e_exit_yes
echo "PASS"
