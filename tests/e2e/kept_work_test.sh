#!/usr/bin/env bash
# Unsaved changes outlive a program ended from outside: the terminal hung up
# (SIGHUP), SIGTERM. They are kept in the user's state folder, the file
# itself untouched, and the next load of the file offers them back: Yes
# takes them back (unsaved, as they were), Escape keeps them for later, No
# discards them. Ctrl+Backslash, the way out that asks nothing, keeps
# nothing.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir kept
"$gen" overlay 1.2 XW12.OVL --seed 5 >/dev/null
cp XW12.OVL before.ovl
cp XW12.OVL expected.ovl
hull=$((181077 + 46))  # X-Wing's hull in a 1.2 file
put_le16 expected.ovl "$hull" 4321

e2e_start
kept_dir="$E2E_DIR/state/velkaro/unsaved"
offer="XW12.OVL has unsaved changes kept from a run"

# XW12.OVL opened and X-Wing's hull typed as 4321, left in its box.
start_and_type_hull() {
    e2e_run "$velkaro"
    e2e_wait_for "Velkaro 3.0"
    e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
    e2e_keys Down Tab Tab Tab Tab Tab
    for _ in $(seq 8); do e2e_keys BSpace; done
    e2e_type "4321"
    e2e_wait_for "XW12.OVL *"
}

kept_copies() { ls -A "$kept_dir" 2>/dev/null | wc -l; }

# A hang-up: ended by the signal, the terminal handed back, the file as it
# was, one copy kept.
start_and_type_hull
e2e_signal HUP
e2e_wait_exit
e2e_expect_status 129
e2e_expect_terminal_restored
expect_same_bytes XW12.OVL before.ovl
[[ "$(kept_copies)" == 1 ]] || e2e_fail "kept after a hang-up: $(ls -A "$kept_dir" 2>&1)"

# The next load offers them; Escape keeps them for later.
e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw12.ovl"
e2e_wait_for "$offer"
e2e_keys Escape
e2e_wait_gone "$offer"
e2e_wait_for "V1.2 (B-Wing)"
[[ "$(e2e_screen)" != *"XW12.OVL *"* ]] || e2e_fail "Escape took the changes back"
[[ "$(kept_copies)" == 1 ]] || e2e_fail "Escape did not keep the copy"

# Loaded again: Yes takes them back, unsaved; Save writes them.
e2e_open_file "xw12.ovl"
e2e_wait_for "$offer"
e2e_type "y"
e2e_wait_for "XW12.OVL *"
e2e_wait_for "4321"
[[ "$(kept_copies)" == 0 ]] || e2e_fail "the copy taken back is still there"
e2e_save_yes
e2e_wait_gone "XW12.OVL *"
expect_same_bytes XW12.OVL expected.ovl
e2e_signal TERM
e2e_wait_exit
e2e_expect_status 143
[[ "$(kept_copies)" == 0 ]] || e2e_fail "kept with nothing unsaved"

# SIGTERM keeps them too; No at the next load discards them.
cp before.ovl XW12.OVL
start_and_type_hull
e2e_signal TERM
e2e_wait_exit
e2e_expect_status 143
[[ "$(kept_copies)" == 1 ]] || e2e_fail "nothing kept after SIGTERM"
e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw12.ovl"
e2e_wait_for "$offer"
e2e_type "n"
e2e_wait_gone "$offer"
[[ "$(kept_copies)" == 0 ]] || e2e_fail "No did not discard the copy"
e2e_exit_yes
expect_same_bytes XW12.OVL before.ovl

# Ctrl+Backslash asks nothing and keeps nothing.
start_and_type_hull
e2e_keys 'C-\'
e2e_wait_exit
e2e_expect_status 131
[[ "$(kept_copies)" == 0 ]] || e2e_fail "kept after Ctrl+Backslash"
expect_same_bytes XW12.OVL before.ovl
echo "PASS"
