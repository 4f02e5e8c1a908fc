#!/usr/bin/env bash
# Directories and files that cannot be read: started in a directory that
# cannot be listed, the Open dialog lists no files and still climbs to the
# parent; a directory chosen that cannot be listed leaves the lists where
# they were; a file that cannot be read gets a message box. The program
# keeps running and loads a good file afterwards.
# Permission bits do not stop root, so as root the program runs as nobody.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

work="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-unread.XXXXXX")"
trap 'chmod -R u+rwx "$work" 2>/dev/null; rm -rf -- "$work" "$work.program"' EXIT
cd "$work"
"$gen" overlay 1.2 XW12.OVL --seed 4 >/dev/null
"$gen" overlay 1.0 NOREAD.OVL --seed 5 >/dev/null
mkdir LOCKED SHUT
"$gen" overlay 1.1 LOCKED/INSIDE.OVL --seed 6 >/dev/null

as_user=()
if ((EUID == 0)); then
    if ! command -v setpriv >/dev/null; then
        echo "SKIP: running as root, where permission bits do not stop reads, and setpriv is missing"
        exit 0
    fi
    as_user=(setpriv --reuid=65534 --regid=65534 --clear-groups --)
    chmod 755 "$work"
    chown -R 65534:65534 "$work"
    # The build folder may be closed to that user: a copy it can run, and a
    # place for journals it can look in.
    velkaro="$(e2e_program_for_anyone "$velkaro" "$work.program")"
    export VELKARO_JOURNAL_DIR="$work.program/journals"
    mkdir -m 1777 "$VELKARO_JOURNAL_DIR"
    if ! "${as_user[@]}" test -x "$velkaro" || ! "${as_user[@]}" test -r "$work/XW12.OVL"; then
        echo "SKIP: running as root, and user nobody cannot reach $velkaro or $work"
        exit 0
    fi
fi
chmod 000 LOCKED NOREAD.OVL
chmod 100 SHUT           # can be entered, not listed
if "${as_user[@]}" ls LOCKED >/dev/null 2>&1; then
    echo "SKIP: a directory of mode 000 can still be listed here"
    exit 0
fi

e2e_start
trap 'e2e_cleanup; chmod -R u+rwx "$work" 2>/dev/null; rm -rf -- "$work" "$work.program"' EXIT

open_dialog() {
    e2e_keys M-f
    e2e_wait_for "Open..."
    e2e_type "o"
    e2e_wait_for "Open File..."
}
# The first row of the Open dialog's file list, while it has no focus.
first_file_is() { [[ "$(e2e_row 12)" == *"║  │$1"* ]]; }

e2e_run "${as_user[@]}" env -C SHUT "$velkaro"
e2e_wait_for "Velkaro 3.0"
open_dialog
e2e_wait_for "SHUT"
first_file_is "                  │" || e2e_fail "files listed from a directory that cannot be read"
e2e_keys Tab Tab Tab     # the directory list, on SHUT
e2e_keys Up Enter        # its parent
e2e_wait_for "XW12.OVL"
e2e_wait_for "+LOCKED"
e2e_keys Down Enter      # LOCKED: cannot be listed, nothing moves
e2e_wait_for "XW12.OVL"
first_file_is "NOREAD.OVL " || e2e_fail "the file list moved"
e2e_keys BTab Down Enter # NOREAD.OVL
e2e_wait_for "Cannot load NOREAD.OVL:"
e2e_wait_for "The file was not changed."
e2e_keys Enter
e2e_wait_gone "Cannot load"
e2e_wait_for "Open File..."
e2e_keys Down Enter      # still in the file list: XW12.OVL
e2e_wait_for "Version: V1.2 (B-Wing)"
e2e_keys C-q
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored
echo "PASS"
