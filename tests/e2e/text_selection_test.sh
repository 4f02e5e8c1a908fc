#!/usr/bin/env bash
# Selecting in the field boxes from the keyboard of a real terminal: Home,
# Shift+End and typing replace the short name, Ctrl+A and typing the hull, Shift+Left twice and typing replace its last
# two digits, Shift+Home and Backspace empty the power box before it is typed
# anew, Ctrl+U cuts the long name to what follows the caret; saved and
# compared byte for byte.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir sel
"$gen" overlay 1.2 XW12.OVL --seed 5 >/dev/null
cp XW12.OVL expected.ovl
record=181077   # the X-Wing, current after loading

e2e_start_editor "$velkaro"
e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"

# Tab order: list, short name, long name, cockpit, power, hull. The short
# name without Ctrl+A (GNU screen's prefix): Home, then Shift+End.
e2e_keys Tab Home S-End
e2e_type "RF"
e2e_wait_for "RF "
e2e_keys Tab Tab Tab Tab
e2e_keys C-a
e2e_type "1234"
e2e_wait_for "1234"
e2e_keys S-Left S-Left
e2e_type "99"
e2e_wait_for "1299"
e2e_keys BTab S-Home BSpace
e2e_type "777"
e2e_wait_for "777"
# The long name: the caret after "X-Wing ", Ctrl+U leaves "Starfighter".
e2e_keys BTab BTab Home Right Right Right Right Right Right Right C-u
e2e_wait_for "Starfighter"
e2e_save_yes

put_hex expected.ovl "$record" "52 46 20"
put_text_nul expected.ovl $((record + 10)) "Starfighter" 24
put_le16 expected.ovl $((record + 38)) 777
put_le16 expected.ovl $((record + 46)) 1299
expect_same_bytes XW12.OVL expected.ovl

e2e_exit_yes
echo "PASS"
