#!/usr/bin/env bash
# Under a file-size limit smaller than the file (ulimit -f), Save As and
# Save fail with the system's reason in a message box; the program goes on
# and ends normally (the change still unsaved), the file as it was and no
# copy left.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir fsize
mkdir files
cd files
"$gen" overlay 1.2 XW.OVL --seed 7
cp XW.OVL ../before.ovl
e2e_start

# 100 blocks of 512 bytes: far less than the file.
e2e_run sh -c 'ulimit -f 100 && exec "$0"' "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw.ovl" "V1.2 (B-Wing)"
e2e_keys M-o; e2e_type "l"; e2e_type "n"

e2e_keys M-f
e2e_wait_for "Save As..."
e2e_type "a"
e2e_wait_for "Save File As..."
e2e_type "big.ovl"
e2e_keys Enter
e2e_wait_for "Could not save BIG.OVL:"
e2e_wait_for "File too large"
e2e_keys Enter
e2e_wait_gone "Could not save"
e2e_keys Escape
e2e_wait_gone "Save File As..."

e2e_keys M-f
e2e_wait_for "Save..."
e2e_type "s"
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_for "Could not save XW.OVL:"
e2e_wait_for "File too large"
e2e_wait_for "Nothing was changed in the file."
e2e_keys Enter
e2e_wait_gone "Could not save"

expect_same_bytes XW.OVL ../before.ovl
[[ "$(ls -A | tr '\n' ' ')" == "XW.OVL " ]] || e2e_fail "unexpected files: $(ls -A)"
# The laser setting never reached the file: Exit offers to save it.
e2e_exit_discarding
echo "PASS"
