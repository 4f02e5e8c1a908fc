#!/usr/bin/env bash
# Edit Pilot File opened fresh, BIGGS.PLT picked with the arrows, Enter: the
# form holds no pilot, so the Save asks first, naming the file; Enter (No is
# the default) and "n" write nothing. After a Load, Enter saves at once. An
# emptied form, Yes: the pilot's values become zeros. Files are compared
# byte for byte.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir empty
# Values that a Load and Save keep as they are (49535 is what "Ace" writes).
"$gen" pilot BIGGS.PLT --seed 21 --killed 1 --captured 0 --rank 3 --score 777 \
    --rating 49535 >/dev/null
"$gen" pilot WEDGE.PLT --seed 22 --killed 1 --captured 1 --rank 5 --score 9000 \
    --rating 65535 >/dev/null
"$gen" pilot wedge.zeroed --seed 22 --killed 0 --captured 0 --rank 0 --score 0 \
    --rating 0 >/dev/null
cp BIGGS.PLT biggs.before

show_pilots() {
    e2e_keys M-f
    e2e_wait_for "Edit Pilot File..."
    e2e_type "p"
    e2e_wait_for "Edit Pilot Data"
}

# Enter in the roster with nothing loaded: the question, then ANSWER.
save_empty_answer() {
    e2e_keys Enter
    e2e_wait_for "No pilot has been loaded or edited."
    e2e_wait_for "Overwrite $1 with empty values?"
    if [[ "$2" == Enter ]]; then e2e_keys Enter; else e2e_type "$2"; fi
    e2e_wait_gone "Overwrite $1 with empty values?"
}

e2e_start_editor "$velkaro"
show_pilots
e2e_wait_for "BIGGS.PLT"
e2e_keys Down            # the roster has the focus: BIGGS.PLT
save_empty_answer BIGGS.PLT Enter
e2e_wait_for "Edit Pilot Data"
expect_same_bytes BIGGS.PLT biggs.before
save_empty_answer BIGGS.PLT n
e2e_wait_for "Edit Pilot Data"
expect_same_bytes BIGGS.PLT biggs.before

# Loaded (Space), the Save writes at once and the dialog closes.
e2e_keys Space
e2e_expect_line 7 " 777 "
e2e_keys Enter
e2e_wait_gone "Edit Pilot Data"
e2e_screen | grep -qF "Overwrite" && e2e_fail "a loaded pilot asked before saving"
expect_same_bytes BIGGS.PLT biggs.before

# Emptied by that Save: WEDGE.PLT, Yes, and its values are zeros.
show_pilots
e2e_keys Down            # BIGGS.PLT stayed selected: on to WEDGE.PLT
save_empty_answer WEDGE.PLT y
e2e_wait_gone "Edit Pilot Data"
expect_same_bytes WEDGE.PLT wedge.zeroed
expect_same_bytes BIGGS.PLT biggs.before

e2e_exit_yes
echo "PASS"
