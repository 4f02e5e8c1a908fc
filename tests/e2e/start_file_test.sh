#!/usr/bin/env bash
# `velkaro FILE` starts the editor with FILE opened: an overlay file as
# File > Open opens it (also from another folder), a pilot file in the pilot
# dialog; a file that cannot be loaded gets its message and the editor starts
# empty. Saved files are compared byte for byte; --help says so.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir startfile
mkdir game
"$gen" overlay 1.2 game/XW12.OVL --seed 5 >/dev/null
cp game/XW12.OVL expected.ovl
"$gen" pilot game/LUKE.PLT --seed 42 --rank 1 --score 1500 --rating 20000 >/dev/null
# The rating is written as its band's points: Officer, 16535.
"$gen" pilot expected.plt --seed 42 --rank 1 --score -250 --rating 16535 >/dev/null

"$velkaro" --help | grep -q "'velkaro FILE' starts the editor" || e2e_fail "--help does not say so"

e2e_start

# An overlay file in another folder, named in lower case: loaded, X-Wing shown.
e2e_run "$velkaro" game/xw12.ovl
e2e_wait_for "Velkaro 3.0"
e2e_wait_for "V1.2 (B-Wing)"
e2e_wait_for "XW12.OVL"
e2e_wait_for "X-Wing Starfighter"
e2e_keys Down Tab Tab Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "777"
e2e_save_yes
e2e_exit_yes
put_le16 expected.ovl $((181077 + 46)) 777
expect_same_bytes game/XW12.OVL expected.ovl

# A pilot file: the pilot dialog, loaded.
e2e_run "$velkaro" game/LUKE.PLT
e2e_wait_for "Edit Pilot Data"
e2e_expect_line 7 " 1500 "
e2e_expect_line 10 "Flight Officer"
e2e_keys Tab End
for _ in $(seq 6); do e2e_keys BSpace; done
e2e_type "-250"
e2e_keys Enter
e2e_wait_gone "Edit Pilot Data"
expect_same_bytes game/LUKE.PLT expected.plt
e2e_exit_yes

# A file that is not there: the message, then the empty editor.
e2e_run "$velkaro" gone.ovl
e2e_wait_for "OVL File Not Found"
e2e_keys Enter
e2e_wait_gone "OVL File Not Found"
e2e_wait_for "Velkaro 3.0"
[[ "$(e2e_screen)" != *"V1.2"* ]] || e2e_fail "a file was loaded"
e2e_exit_yes
echo "PASS"
