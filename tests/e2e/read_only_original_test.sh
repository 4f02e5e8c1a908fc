#!/usr/bin/env bash
# As a user who may not write it, a read-only original (mode 0444) is saved
# as a copy of the same mode holding the edits; a Save over it is refused
# with the system's reason and leaves it as it was. Run as root, the program
# runs as the user nobody (setpriv), as root may write any file.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir readonly
mkdir files
cd files
"$gen" overlay 1.0 XW.OVL --seed 9
cp XW.OVL ../before.ovl
chmod 0444 XW.OVL
run=("$velkaro")
if (($(id -u) == 0)); then
    command -v setpriv >/dev/null || { echo "SKIP: no setpriv to run as another user"; exit 0; }
    chown -R nobody: "$E2E_WORK"
    chmod 0755 "$E2E_WORK"
    # The program and the place for journals must be reachable by that user too.
    export VELKARO_JOURNAL_DIR="$E2E_WORK/journals"
    mkdir -m 1777 "$VELKARO_JOURNAL_DIR"
    run=(setpriv --reuid=nobody --regid=nogroup --clear-groups
        "$(e2e_program_for_anyone "$velkaro" "$E2E_WORK/program")")
fi
e2e_start
e2e_run "${run[@]}"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw.ovl" "V1.0 (Original)"
e2e_keys M-o; e2e_type "l"; e2e_type "n"

e2e_keys M-f
e2e_wait_for "Save..."
e2e_type "s"
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_for "Could not save XW.OVL:"
e2e_wait_for "Permission denied"
e2e_keys Enter
e2e_wait_gone "Could not save"
expect_same_bytes XW.OVL ../before.ovl

e2e_keys M-f
e2e_wait_for "Save As..."
e2e_type "a"
e2e_wait_for "Save File As..."
e2e_type "copy.ovl"
e2e_keys Enter
e2e_wait_for "COPY.OVL"
e2e_wait_gone "Save File As..."
[[ "$(stat -c %a COPY.OVL)" == 444 ]] || e2e_fail "COPY.OVL has mode $(stat -c %a COPY.OVL)"
cp ../before.ovl ../expected.ovl
put_hex ../expected.ovl 75334 "90 90 90 90 90"
expect_same_bytes COPY.OVL ../expected.ovl
expect_same_bytes XW.OVL ../before.ovl
[[ "$(ls -A | tr '\n' ' ')" == "COPY.OVL XW.OVL " ]] || e2e_fail "unexpected files: $(ls -A)"
e2e_exit_yes
echo "PASS"
