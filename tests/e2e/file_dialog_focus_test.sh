#!/usr/bin/env bash
# Save As and Open shown a second time after the focus was left in a list
# (Tab Tab, Escape): the typed name still goes into the name box. Save As
# writes the typed name, Open loads the typed file and not the one the file
# list's type-ahead would pick. Files are compared byte for byte.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir focus
"$gen" overlay 1.0 AXW.OVL --seed 1 >/dev/null
"$gen" overlay 1.0 XW10.OVL --seed 2 >/dev/null
"$gen" overlay 1.2 XW12.OVL --seed 3 >/dev/null
cp AXW.OVL expected.ovl
put_le16 expected.ovl $((177633 + 46)) 4321   # the X-Wing's hull, typed below

# File, then LETTER, Tab Tab (the drive list, then the file list), Escape;
# File and LETTER again.
show_twice() {
    local i
    for i in 1 2; do
        e2e_keys M-f
        e2e_wait_for "Save As..."
        e2e_type "$1"
        e2e_wait_for "$2"
        if ((i == 1)); then
            e2e_keys Tab Tab Escape
            e2e_wait_gone "$2"
        fi
    done
}

e2e_start_editor "$velkaro"
e2e_open_file "axw.ovl" "V1.0 (Original)"
# Tab order: list, short name, long name, cockpit, power, hull.
e2e_keys Tab Tab Tab Tab Tab End
for _ in $(seq 6); do e2e_keys BSpace; done
e2e_type "4321"

show_twice a "Save File As..."
e2e_type "copy.ovl"
e2e_keys Enter
e2e_wait_gone "Save File As..."
e2e_wait_for "Open File: COPY.OVL"
expect_same_bytes COPY.OVL expected.ovl

show_twice o "Open File..."
e2e_type "xw12.ovl"
e2e_keys Enter
e2e_wait_gone "Open File..."
e2e_wait_for "V1.2 (B-Wing)"
e2e_wait_for "Open File: XW12.OVL"

e2e_exit_yes
echo "PASS"
