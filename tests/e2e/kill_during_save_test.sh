#!/usr/bin/env bash
# The program killed (strace injecting SIGKILL) at each system call that
# matters of a Save, of a Save of a file with a second hard link (written in
# place behind a journal), of a Save As and of an import: once the program
# has loaded the file again, it holds its old bytes or its new ones, and no
# other file is left in the folder.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

command -v strace >/dev/null || e2e_fail "strace is not installed"
e2e_workdir kill
export VELKARO_JOURNAL_DIR="$E2E_WORK/journals"
mkdir files
cd files
"$gen" overlay 1.2 XW.OVL --seed 41
"$gen" overlay 1.0 SRC.OVL --seed 42
cp XW.OVL ../old.ovl
cp SRC.OVL ../src.ovl
e2e_start

# After the kill: its status, then a shell line that works whatever the
# program left the terminal in.
wait_killed() {
    _e2e_poll "$E2E_TIMEOUT" test -s "$E2E_DIR/status" || e2e_fail "$1: the program was not killed"
    [[ "$(cat -- "$E2E_DIR/status")" == 137 ]] || e2e_fail "$1: exit status $(cat -- "$E2E_DIR/status")"
    e2e_type "stty sane; printf '\\033[?1049l\\033[?1000l\\033[?1002l\\033[?1006l'; clear"
    e2e_keys C-j
    _e2e_poll "$E2E_TIMEOUT" _e2e_prompt_last || e2e_fail "$1: no prompt after the kill"
}

# Runs the program, under strace when given a fault (CALL:N): killed at the
# Nth call of CALL.
start() {
    if [[ -n "${1:-}" ]]; then
        e2e_run strace -f -o /dev/null -e "inject=${1%%:*}:signal=KILL:when=${1##*:}" "$velkaro"
    else
        e2e_run "$velkaro"
    fi
    e2e_wait_for "Velkaro 3.0"
}

# Laser and projectile settings on, then File, Save..., Yes.
edit_and_save() {
    e2e_open_file "xw.ovl" "V1.2 (B-Wing)"
    e2e_keys M-o; e2e_type "l"; e2e_type "n"
    e2e_keys M-o; e2e_type "p"; e2e_type "n"
    e2e_keys M-f; e2e_wait_for "Save..."; e2e_type "s"
    e2e_wait_for "Are you sure?"; e2e_type "y"
}

edit_and_save_as() {
    e2e_open_file "xw.ovl" "V1.2 (B-Wing)"
    e2e_keys M-o; e2e_type "l"; e2e_type "n"
    e2e_keys M-f; e2e_wait_for "Save As..."; e2e_type "a"
    e2e_wait_for "Save File As..."; e2e_type "new.ovl"; e2e_keys Enter
}

import() {
    e2e_keys M-f; e2e_wait_for "Import Ship Data..."; e2e_type "i"
    e2e_wait_for " Source File:"
    e2e_type "src.ovl"; e2e_keys Tab Tab Tab Tab; e2e_type "xw.ovl"; e2e_keys Enter
    e2e_wait_for "Are you sure you want to proceed?"; e2e_type "y"
}

# The program loads FILE and ends; a message that old bytes were put back is closed.
reload() {
    start
    e2e_open_file "$(tr 'A-Z' 'a-z' <<<"$1")"
    _e2e_poll "$E2E_TIMEOUT" _e2e_screen_has "V1.2 (B-Wing)" || e2e_keys Enter
    e2e_wait_for "V1.2 (B-Wing)"
    e2e_signal TERM
    e2e_wait_exit
}

reset_files() {
    rm -f -- ./* ./.[!.]*
    cp ../old.ovl XW.OVL
    cp ../src.ovl SRC.OVL
}

# Each of the files as before or as a run without a fault wrote it; nothing else.
expect_old_or_new() {
    local what="$1" file
    for file in ./* ./.[!.]*; do
        [[ -e "$file" ]] || continue
        file="${file#./}"
        case "$file" in
            XW.OVL) cmp -s XW.OVL ../old.ovl || cmp -s XW.OVL ../new.ovl ||
                e2e_fail "$what: XW.OVL is neither old nor new" ;;
            NEW.OVL) [[ -n "${2:-}" ]] && cmp -s NEW.OVL ../new-as.ovl ||
                e2e_fail "$what: NEW.OVL is not the whole copy" ;;
            SRC.OVL) cmp -s SRC.OVL ../src.ovl || e2e_fail "$what: SRC.OVL changed" ;;
            LINK.OVL) cmp -s LINK.OVL XW.OVL || e2e_fail "$what: LINK.OVL is not XW.OVL" ;;
            *) e2e_fail "$what: $file is left behind" ;;
        esac
    done
    [[ -z "$(ls -A "$VELKARO_JOURNAL_DIR" 2>/dev/null)" ]] ||
        e2e_fail "$what: journals left: $(ls -A "$VELKARO_JOURNAL_DIR")"
    flock -n XW.OVL true || e2e_fail "$what: XW.OVL is still locked"
}

# SCENARIO STEPS LINKED FAULT...: the run without a fault gives the new
# bytes; then one run for each fault, and a load.
scenario() {
    local name="$1" steps="$2" linked="$3" fault
    shift 3
    reset_files
    [[ "$linked" == yes ]] && ln XW.OVL LINK.OVL
    start
    "$steps"
    e2e_wait_gone "Are you sure"
    e2e_signal TERM
    e2e_wait_exit
    if [[ "$steps" == edit_and_save_as ]]; then cp NEW.OVL ../new-as.ovl; else cp XW.OVL ../new.ovl; fi
    cmp -s XW.OVL ../old.ovl && [[ "$steps" != edit_and_save_as ]] && e2e_fail "$name wrote nothing"
    for fault in "$@"; do
        reset_files
        [[ "$linked" == yes ]] && ln XW.OVL LINK.OVL
        start "$fault"
        "$steps"
        wait_killed "$name, killed at $fault"
        reload XW.OVL
        # The copy being made is read again too: where it was written under a
        # temporary name, that read removes the temporary.
        [[ "$steps" != edit_and_save_as ]] || "$velkaro" dump NEW.OVL >/dev/null 2>&1 || true
        expect_old_or_new "$name, killed at $fault" "$([[ "$steps" == edit_and_save_as ]] && echo copy)"
    done
}

# A new file is written unnamed and named by linkat, or, in the portable
# build, written under a temporary name and named by link, then unlink.
if [[ "${VELKARO_TEST_NAMING_CALL:-linkat}" == link ]]; then
    naming=(link:1 unlink:1)
    journal_gone=unlink:2
else
    naming=(linkat:1)
    journal_gone=unlink:1
fi
# The first flock is the load's read lock; the second the Save's write lock.
scenario "Save" edit_and_save no flock:2 fchmod:1 fsync:1 "${naming[@]}" rename:1 fsync:2
scenario "Save in place" edit_and_save yes flock:2 fsync:1 "${naming[@]}" pwrite64:1 pwrite64:2 \
    fsync:3 "$journal_gone"
scenario "Save As" edit_and_save_as no fchmod:1 fsync:1 "${naming[@]}" fsync:2
scenario "Import" import no fsync:1 rename:1 fsync:2
echo "PASS"
