#!/usr/bin/env bash
# Unsaved changes outlive a program ended from outside: the terminal hung up
# (SIGHUP), SIGTERM. They are kept in the user's state folder, the file
# itself untouched, and the next load of the file offers them back: Yes
# takes them back (unsaved, as they were), Escape keeps them for later, No
# discards them. Ctrl+Backslash, the way out that asks nothing, keeps
# nothing. Killed (strace injecting SIGKILL) at each call of its keeping,
# the program leaves the copy whole or none; raced by a second run keeping
# the same file, neither copy is written over.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"
# The sanitizer build's leak check cannot run under strace, which traces the program here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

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
# The copies kept now, each compared with the files given: every one is one
# of them, byte for byte, and nothing else is in the folder.
expect_kept() {
    local what="$1" copy want ok
    shift
    for copy in "$kept_dir"/* "$kept_dir"/.[!.]*; do
        [[ -e "$copy" ]] || continue
        ok=
        for want in "$@"; do cmp -s "$copy" "$want" && ok=1; done
        [[ -n "$ok" ]] || e2e_fail "$what: $(basename "$copy") is left in the folder"
    done
}

# Killed at each call that keeps the copy (the first run makes the folders
# too): none, or the whole copy, and after a load of the file nothing else.
if [[ "${VELKARO_TEST_NAMING_CALL:-linkat}" == link ]]; then naming=(link:1 unlink:1); else naming=(linkat:1); fi
for fault in mkdir:1 mkdir:3 chmod:1 fsync:1 fsync:3 fchmod:1 fsync:4 "${naming[@]}" fsync:5; do
    rm -rf -- "$E2E_DIR/state"
    cp before.ovl XW12.OVL
    e2e_run strace -f -o /dev/null -e "inject=${fault%%:*}:signal=KILL:when=${fault##*:}" \
        "$velkaro" xw12.ovl
    e2e_wait_for "V1.2 (B-Wing)"
    e2e_keys Down Tab Tab Tab Tab Tab
    for _ in $(seq 8); do e2e_keys BSpace; done
    e2e_type "4321"
    e2e_wait_for "XW12.OVL *"
    kill -TERM "$(pgrep -P "$(e2e_pid)" -x velkaro)"
    # Killed, the program leaves the terminal as it had it: a shell line
    # that works whatever it left.
    _e2e_poll "$E2E_TIMEOUT" test -s "$E2E_DIR/status" || e2e_fail "killed at $fault: no end"
    [[ "$(cat -- "$E2E_DIR/status")" == 137 ]] ||
        e2e_fail "killed at $fault: status $(cat -- "$E2E_DIR/status")"
    e2e_type "stty sane; printf '\\033[?1049l\\033[?1000l\\033[?1002l\\033[?1006l'; clear"
    e2e_keys C-j
    _e2e_poll "$E2E_TIMEOUT" _e2e_prompt_last || e2e_fail "killed at $fault: no prompt"
    expect_same_bytes XW12.OVL before.ovl
    # A load puts right what the kill left, and offers a whole copy.
    e2e_run "$velkaro" xw12.ovl
    e2e_wait_for "Velkaro 3.0"
    if compgen -G "$kept_dir/*.OVL" >/dev/null; then
        e2e_wait_for "$offer"
        e2e_keys Escape
        e2e_wait_gone "$offer"
    fi
    e2e_wait_for "V1.2 (B-Wing)"
    e2e_exit_yes
    expect_kept "killed at $fault" expected.ovl
done

# Two runs of the same file ended at once, the first slowed as it names its
# copy: the second takes the name, and the first keeps its own beside it.
rm -rf -- "$E2E_DIR/state"
cp before.ovl XW12.OVL
cp before.ovl second.ovl
put_le16 second.ovl "$hull" 1234
e2e_tmux new-window -d -t "$E2E_TARGET" -n other \
    "XDG_STATE_HOME=$(printf %q "$E2E_DIR/state") exec $(printf %q "$velkaro") XW12.OVL"
other_has() { e2e_tmux capture-pane -p -t "$E2E_TARGET:other" | grep -qF -- "$1"; }
_e2e_poll "$E2E_TIMEOUT" other_has "V1.2 (B-Wing)" || e2e_fail "the second run did not load the file"
e2e_tmux send-keys -t "$E2E_TARGET:other" Down Tab Tab Tab Tab Tab
for _ in $(seq 8); do e2e_tmux send-keys -t "$E2E_TARGET:other" BSpace; done
e2e_tmux send-keys -t "$E2E_TARGET:other" -l 1234
_e2e_poll "$E2E_TIMEOUT" other_has "XW12.OVL *" || e2e_fail "the second run has no changes"
e2e_run strace -f -o /dev/null -e "inject=${naming[0]%%:*}:delay_enter=2s:when=1" "$velkaro" xw12.ovl
e2e_wait_for "V1.2 (B-Wing)"
e2e_keys Down Tab Tab Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "4321"
e2e_wait_for "XW12.OVL *"
kill -TERM "$(pgrep -P "$(e2e_pid)" -x velkaro)"
sleep 0.5  # into its delayed call
kill -TERM "$(e2e_tmux display-message -p -t "$E2E_TARGET:other" '#{pane_pid}')"
e2e_wait_exit 20
[[ "$E2E_STATUS" == 143 ]] || e2e_fail "the slowed run's status is $E2E_STATUS"
[[ "$(kept_copies)" == 2 ]] || e2e_fail "two runs kept $(kept_copies) copies"
expect_kept "two runs at once" expected.ovl second.ovl
for want in expected.ovl second.ovl; do
    found=
    for copy in "$kept_dir"/*; do cmp -s "$copy" "$want" && found=1; done
    [[ -n "$found" ]] || e2e_fail "two runs at once: the changes of $want are lost"
done
echo "PASS"
