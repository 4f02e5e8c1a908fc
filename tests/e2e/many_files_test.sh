#!/usr/bin/env bash
# A directory of 10,000 files in every file list: the Open and Save As
# dialogs, the pilot roster and both lists of the import dialog list them
# all, run to either end and back with hundreds of keys sent at once, and a
# file from the end or the start of a list is taken as usual.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir many
# Sorted: AAA.OVL, P00001.PLT to P09997.PLT, ZZLAST.OVL, ZZPILOT.PLT.
"$gen" overlay 1.2 AAA.OVL --seed 1 >/dev/null
"$gen" overlay 1.0 ZZLAST.OVL --seed 2 >/dev/null
"$gen" pilot ZZPILOT.PLT --seed 3 --score 4321 >/dev/null
seq -f 'P%05g.PLT' 1 9997 | xargs touch --
(($(find . -maxdepth 1 -type f | wc -l) == 10000)) || { echo "FAIL: not 10000 files" >&2; exit 1; }

e2e_start

start_program() {
    e2e_run "$velkaro"
    e2e_wait_for "Velkaro 3.0"
}

exit_program() {
    e2e_keys C-q
    e2e_wait_for "Are you sure?"
    e2e_type "y"
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_terminal_restored
}

# COUNT times KEY, in as few sends as tmux takes: as a held-down key sends them.
held() {
    local keys=() left="$2" n
    for ((n = 0; n < 500; n++)); do keys+=("$1"); done
    while ((left > 0)); do
        n=$((left < 500 ? left : 500))
        e2e_tmux send-keys -t "$E2E_TARGET" "${keys[@]:0:n}"
        left=$((left - n))
    done
}

# A selection in the Open or Save As dialog's list shows in the name box.
name_box_shows() { e2e_expect_line 8 "║  │$1 "; }

# Open: name box, drive, files.
start_program
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
e2e_wait_for "P00005.PLT"
e2e_keys Tab Tab
held Down 400            # the first Down takes AAA.OVL
name_box_shows P00399.PLT
held PageDown 2100
name_box_shows ZZPILOT.PLT
held Up 2
name_box_shows P09997.PLT
e2e_keys End
name_box_shows ZZPILOT.PLT
e2e_keys Up
name_box_shows ZZLAST.OVL
e2e_keys Enter
e2e_wait_for "Version: V1.0 (Original)"
e2e_wait_for "Open File: ZZLAST.OVL"

# Again from the start: the dialog would keep its focus from before.
exit_program
start_program
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
e2e_keys Tab Tab End
name_box_shows ZZPILOT.PLT
held PageUp 2100
name_box_shows AAA.OVL
e2e_keys Enter
e2e_wait_for "Version: V1.2 (B-Wing)"

# Save As: the same list, Cancel leaves it.
e2e_keys M-f
e2e_wait_for "Save As..."
e2e_type "a"
e2e_wait_for "Save File As..."
e2e_keys Tab Tab End
name_box_shows ZZPILOT.PLT
held Up 9999
name_box_shows AAA.OVL
e2e_keys Escape
e2e_wait_gone "Save File As..."

# The pilot roster: the 9,998 names ending in .PLT; Space loads one.
e2e_keys M-f
e2e_wait_for "Edit Pilot File..."
e2e_type "p"
e2e_wait_for "Edit Pilot Data"
e2e_wait_for "P00001.PLT"
e2e_keys End
e2e_wait_for "ZZPILOT.PLT"
e2e_keys Space
e2e_wait_for " 4321"
held Up 600
e2e_keys Home
e2e_wait_gone "ZZPILOT.PLT"
e2e_keys Escape
e2e_wait_gone "Edit Pilot Data"

# Import: source and destination lists; Space puts the name into the box
# above (both on row 6).
e2e_keys M-f
e2e_wait_for "Import Ship Data..."
e2e_type "i"
e2e_wait_for " Source File:"
e2e_keys Tab Tab Tab     # name box, drive, directories, files
e2e_keys End Space
e2e_expect_line 6 "║  │ZZPILOT.PLT "
e2e_keys Tab Tab Tab Tab # the destination's name box, drive, directories, files
held PageDown 2100
e2e_keys Up Space
e2e_expect_line 6 "│   │ZZLAST.OVL "
e2e_keys Escape
e2e_wait_gone " Source File:"

exit_program
echo "PASS"
