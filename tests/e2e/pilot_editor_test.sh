#!/usr/bin/env bash
# Edit Pilot File: load a generated pilot with Space in the roster, change
# score, rank, rating and the killed flag, save with Enter; the file must hold
# exactly the bytes of a pilot generated with the new values and the same
# seed, and the other pilot of the roster must be untouched.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir pilot
"$gen" pilot LUKE.PLT --seed 42 --killed 0 --captured 1 --rank 1 --score 1500 \
    --rating 20000 >/dev/null
"$gen" pilot WEDGE.PLT --seed 43 --rank 3 --score 77 >/dev/null
"$gen" pilot expected.plt --seed 42 --killed 1 --captured 1 --rank 4 --score -250 \
    --rating 49535 >/dev/null
cp WEDGE.PLT wedge.before

e2e_start_editor "$velkaro"

e2e_keys M-f
e2e_wait_for "Edit Pilot File..."
e2e_type "p"
e2e_wait_for "Edit Pilot Data"
e2e_wait_for " Pilot Roster:"
e2e_wait_for "LUKE.PLT"
e2e_wait_for "WEDGE.PLT"

# The roster has the focus: Down selects LUKE.PLT, Space loads it.
e2e_keys Down
e2e_keys Space
# Score, rank and rating boxes sit on rows 7, 10 and 13.
e2e_expect_line 7 " 1500 "
e2e_expect_line 10 "Flight Officer"
e2e_expect_line 13 "Officer"

# Tab order: roster, score, rank, rating, Killed Yes.
e2e_keys Tab End
for _ in $(seq 6); do e2e_keys BSpace; done
e2e_type "-250"
e2e_wait_for "-250"
# Not yet written by OK: Exit asks before the edits go, and No (the
# default) keeps them in the dialog, the score box still focused.
e2e_keys M-f
e2e_wait_for "Exit"
e2e_type "x"
e2e_wait_for "LUKE.PLT has unsaved changes. Discard them?"
e2e_keys Enter
e2e_wait_gone "Discard them?"
e2e_expect_line 7 "-250"
e2e_keys Tab Up Up Up    # Flight Officer -> Lieutenant -> Captain -> Commander
e2e_wait_for "Commander"
e2e_keys Tab End
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "Ace"
e2e_keys Tab Space       # Killed: Yes
e2e_keys Enter
e2e_wait_gone "Edit Pilot Data"

expect_same_bytes LUKE.PLT expected.plt
expect_same_bytes WEDGE.PLT wedge.before

# Shown again, the dialog is empty: no score, rank or rating.
e2e_keys M-f
e2e_wait_for "Edit Pilot File..."
e2e_type "p"
e2e_wait_for "Edit Pilot Data"
screen="$(e2e_screen)"
for text in "-250" "Commander" "Ace"; do
    grep -qF -- "$text" <<<"$screen" && e2e_fail "still shown after the save: $text"
done
e2e_keys Escape
e2e_wait_gone "Edit Pilot Data"

e2e_exit_yes
expect_same_bytes LUKE.PLT expected.plt
echo "PASS"
