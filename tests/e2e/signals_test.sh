#!/usr/bin/env bash
# SIGTERM and SIGHUP end the program with the terminal handed back in its
# normal state, also while a message box is open; it ends by the signal, as
# the shell's status (128 + its number) tells.
set -euo pipefail
velkaro="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir sig
e2e_start

e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_signal TERM
e2e_wait_exit
e2e_expect_status 143
e2e_expect_terminal_restored

e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_keys M-a
e2e_wait_for "About..."
e2e_signal HUP
e2e_wait_exit
e2e_expect_status 129
e2e_expect_terminal_restored
echo "PASS"
