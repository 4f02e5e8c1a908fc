#!/usr/bin/env bash
# Two programs writing one file at once, raced from outside: one of them is
# slowed down at a system call of its write (strace's delay_enter) while the
# other comes in. apply against apply, a load (dump) against an apply in
# place, the editor's Save against apply both ways round, and the pilot
# dialog's OK against a program that takes no lock (the game). Each time the
# file ends with one writer's whole result and the other one is told.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"
# The sanitizer build's leak check cannot run under strace, which traces the program here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

command -v strace >/dev/null || e2e_fail "strace is not installed"
command -v flock >/dev/null || e2e_fail "flock (util-linux) is not installed"
e2e_workdir writers
export VELKARO_JOURNAL_DIR="$E2E_WORK/journals"
mkdir files
"$gen" overlay 1.2 old.ovl --seed 61 >/dev/null
"$gen" overlay 1.2 one.ovl --seed 62 >/dev/null
"$gen" overlay 1.2 two.ovl --seed 63 >/dev/null
set +e
"$velkaro" diff --patch old.ovl one.ovl >p1.toml
"$velkaro" diff --patch old.ovl two.ovl >p2.toml
set -e
# What each patch alone makes of the old file.
for p in p1 p2; do
    cp old.ovl "$p.ovl"
    "$velkaro" apply "$p.ovl" "$p.toml" || e2e_fail "apply $p without a race failed"
done
cmp -s p1.ovl p2.ovl && e2e_fail "the two patches make the same file"

# Until another program holds the write lock of FILE: a shared lock is then
# refused too (a load's read lock is no write under way). With "read", until
# it holds the read lock: an exclusive one is refused.
wait_locked() {
    local i probe=-s
    [[ "${2:-}" == read ]] && probe=-x
    for ((i = 0; i < 250; i++)); do
        flock "$probe" -n -E 99 "$1" true && true
        (($? == 99)) && return 0
        sleep 0.02
    done
    e2e_fail "$what: nothing took the lock of $1"
}

# A slowed apply in the background: CALL delayed (CALL or CALL:when=N) by
# $delay, well beyond the second of waiting a second writer allows.
delay=3s
slow_apply() {
    local call="$1"
    shift
    strace -f -o /dev/null -e "inject=${call%%:*}:delay_enter=$delay${call#"${call%%:*}"}" \
        "$velkaro" apply "$@" >slow.out 2>slow.err &
    slow=$!
}

expect_slow_succeeded() {
    wait "$slow" || e2e_fail "$what: the slowed apply failed: $(cat slow.err)"
}

# The second writer is refused, with the command line's words for it.
expect_busy() {
    local status=0
    "$velkaro" "$@" >second.out 2>second.err || status=$?
    [[ $status == 2 ]] || e2e_fail "$what: the second program's status is $status: $(cat second.err)"
    [[ "$(cat second.err)" == "velkaro: files/XW.OVL: being written by another program" ]] ||
        e2e_fail "$what: the second program said: $(cat second.err)"
    [[ ! -s second.out ]] || e2e_fail "$what: the second program printed: $(cat second.out)"
}

expect_nothing_left() {
    local left
    left="$(cd files && ls -A | grep -v -x -e XW.OVL -e LINK.OVL -e P.PLT || true)"
    [[ -z "$left" ]] || e2e_fail "$what: left beside the file: $left"
    left="$(ls -A "$VELKARO_JOURNAL_DIR" 2>/dev/null || true)"
    [[ -z "$left" ]] || e2e_fail "$what: journals left: $left"
}

what="apply against apply"
cp old.ovl files/XW.OVL
slow_apply rename files/XW.OVL p1.toml
wait_locked files/XW.OVL
expect_busy apply files/XW.OVL p2.toml
expect_slow_succeeded
expect_same_bytes files/XW.OVL p1.ovl
expect_nothing_left

# In place behind its journal (a second name), slowed after its first range:
# a load then would see the file torn, and must not put it back.
what="dump against an apply in place"
cp old.ovl files/XW.OVL
ln -f files/XW.OVL files/LINK.OVL
slow_apply pwrite64:when=2 files/XW.OVL p1.toml
wait_locked files/XW.OVL
# The journal is there (named for the file, which has two names) before the
# first byte of the file changes.
for ((i = 0; i < 250; i++)); do
    [[ -n "$(ls -A "$VELKARO_JOURNAL_DIR" 2>/dev/null)" ]] && break
    sleep 0.02
done
[[ -n "$(ls -A "$VELKARO_JOURNAL_DIR")" ]] || e2e_fail "$what: no journal"
expect_busy dump files/XW.OVL
expect_slow_succeeded
expect_same_bytes files/XW.OVL p1.ovl
expect_same_bytes files/LINK.OVL p1.ovl
"$velkaro" dump files/XW.OVL >/dev/null || e2e_fail "$what: the file does not load after"
expect_nothing_left
rm files/LINK.OVL

# The other way round: a dump slowed between its reads of the table holds
# the file's read lock, and an apply in place (the file has two names)
# must not change the bytes it has yet to read.
what="apply in place against a dump"
cp old.ovl files/XW.OVL
ln -f files/XW.OVL files/LINK.OVL
"$velkaro" dump old.ovl >old.toml
strace -f -o /dev/null -e inject=pread64:delay_enter=$delay:when=5 \
    "$velkaro" dump files/XW.OVL >slow.out 2>slow.err &
slow=$!
wait_locked files/XW.OVL read
expect_busy apply files/XW.OVL p1.toml
wait "$slow" || e2e_fail "$what: the slowed dump failed: $(cat slow.err)"
cmp -s slow.out old.toml || e2e_fail "$what: the dump is not the old file's: $(diff slow.out old.toml | head)"
expect_same_bytes files/XW.OVL old.ovl
expect_nothing_left
rm files/LINK.OVL

# The editor: XW.OVL with the laser and projectile settings turned on.
edit_and_save() {
    e2e_open_file "xw.ovl" "V1.2 (B-Wing)"
    e2e_keys M-o; e2e_type "l"; e2e_type "n"
    e2e_keys M-o; e2e_type "p"; e2e_type "n"
    e2e_keys M-f; e2e_wait_for "Save..."; e2e_type "s"
    e2e_wait_for "Are you sure?"; e2e_type "y"
}
end_editor() { e2e_exit_yes; }

# The editor's shell works in files/; this script stays where it is.
cd files
e2e_start
cd ..
cp old.ovl files/XW.OVL
e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
edit_and_save
e2e_wait_gone "Are you sure"
end_editor
cp files/XW.OVL saved.ovl
cmp -s saved.ovl old.ovl && e2e_fail "the editor's Save changes nothing"

what="the editor's Save against apply"
cp old.ovl files/XW.OVL
e2e_run strace -f -o /dev/null -e inject=rename:delay_enter=3s "$velkaro"
e2e_wait_for "Velkaro 3.0"
edit_and_save
wait_locked files/XW.OVL
expect_busy apply files/XW.OVL p2.toml
e2e_wait_gone "Are you sure"
_e2e_poll "$E2E_TIMEOUT" _e2e_screen_lacks "Save Changes" || e2e_fail "$what: the Save never ended"
e2e_expect_screen_lacks() { _e2e_screen_lacks "$1" || e2e_fail "$what: the screen shows $1"; }
e2e_expect_screen_lacks "Could not save"
end_editor
expect_same_bytes files/XW.OVL saved.ovl
expect_nothing_left

what="apply against the editor's Save"
cp old.ovl files/XW.OVL
e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw.ovl" "V1.2 (B-Wing)"
e2e_keys M-o; e2e_type "l"; e2e_type "n"
# The editor's keys take their time to arrive: a longer delay.
delay=5s slow_apply rename files/XW.OVL p1.toml
wait_locked files/XW.OVL
e2e_keys M-f; e2e_wait_for "Save..."; e2e_type "s"
e2e_wait_for "Are you sure?"; e2e_type "y"
e2e_wait_for "Could not save XW.OVL:"
e2e_wait_for "XW.OVL is being written by another program."
e2e_wait_for "Nothing was changed in the file."
e2e_keys Enter
expect_slow_succeeded
e2e_exit_discarding
expect_same_bytes files/XW.OVL p1.ovl
expect_nothing_left

# The pilot dialog: the game (a program that takes no lock) writes the pilot
# file twice, once after the dialog's load and once while its OK is writing.
"$gen" pilot files/P.PLT --seed 71 --rank 1 --score 100 >/dev/null
cp files/P.PLT pilot.before
game_writes() {
    # shellcheck disable=SC2059  # the byte's escape is made here
    printf "\\x$(printf %02x "$1")" | dd of=files/P.PLT bs=1 seek=3 conv=notrunc status=none
}
open_pilot() {
    e2e_keys M-f; e2e_wait_for "Edit Pilot File..."; e2e_type "p"
    e2e_wait_for "Edit Pilot Data"; e2e_wait_for "P.PLT"
    e2e_keys Down Space
    e2e_expect_line 7 " 100 "
    e2e_keys Tab End
    for _ in $(seq 6); do e2e_keys BSpace; done
    e2e_type "777"
    e2e_wait_for "777"
}

what="the pilot dialog's OK after the game wrote the file"
e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
open_pilot
game_writes 4
cp files/P.PLT pilot.game
e2e_keys Enter
e2e_wait_for "P.PLT has changed on disk since it was loaded."
e2e_wait_for "Save over it?"
e2e_type "n"
e2e_wait_gone "Save over it?"
expect_same_bytes files/P.PLT pilot.game
e2e_keys Enter
e2e_wait_for "Save over it?"
e2e_type "y"
e2e_wait_gone "Edit Pilot Data"
end_editor
cmp -s files/P.PLT pilot.game && e2e_fail "$what: Yes wrote nothing"
[[ "$(od -An -tu1 -j4 -N2 files/P.PLT | tr -s ' ')" == " 9 3" ]] ||
    e2e_fail "$what: the score 777 was not written"
expect_nothing_left

what="the game writing the pilot file while the dialog's OK writes it"
cp pilot.before files/P.PLT
# The first flush is the new file's, before it is renamed over the old one.
e2e_run strace -f -o /dev/null -e inject=fsync:delay_enter=3s:when=1 "$velkaro"
e2e_wait_for "Velkaro 3.0"
open_pilot
e2e_keys Enter
wait_locked files/P.PLT
game_writes 5
cp files/P.PLT pilot.game
e2e_wait_for "Cannot save the pilot file P.PLT:"
e2e_wait_for "another program changed it while it was being written"
e2e_wait_for "Nothing was changed in the file."
e2e_keys Enter
e2e_wait_gone "Cannot save"
# The score typed is still in the dialog, not written: Exit asks first.
e2e_exit_answering "P.PLT has unsaved changes. Discard them?" y
expect_same_bytes files/P.PLT pilot.game
expect_nothing_left
echo "PASS"
