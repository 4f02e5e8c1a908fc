#!/usr/bin/env bash
# `velkaro apply` killed (strace injecting SIGKILL) at each call of each
# system call that writes, renames or flushes: once a command has read the
# file again, it holds its old bytes or its new ones, and nothing else is
# left in the folder, nor a journal anywhere, nor a lock. In place, in place
# behind a journal (the file has a second hard link in another folder, and
# the load after the kill goes through that other name), and into a new file
# with --output.
set -euo pipefail
velkaro="$1"
gen="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v strace >/dev/null || fail "strace is not installed"

command -v flock >/dev/null || fail "flock (util-linux) is not installed"

work="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-kill-apply.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
cd "$work"
export VELKARO_JOURNAL_DIR="$work/journals"
mkdir files links
"$gen" overlay 1.2 old.ovl --seed 51 >/dev/null
"$gen" overlay 1.2 other.ovl --seed 52 >/dev/null
set +e
"$velkaro" diff --patch old.ovl other.ovl >mod.toml
set -e
cp old.ovl new.ovl
"$velkaro" apply new.ovl mod.toml || fail "apply without a kill failed"
cmp -s old.ovl new.ovl && fail "the patch changes nothing"

# files_are EXPECTED...: exactly these names in files/, hidden ones included.
files_are() {
    local got
    got="$(cd files && ls -A | sort | tr '\n' ' ')"
    [[ "$got" == "$* " ]] || fail "$what: files left: $got"
}

# old_or_new FILE: its bytes are old.ovl's or new.ovl's.
old_or_new() { cmp -s "$1" old.ovl || cmp -s "$1" new.ovl || fail "$what: $1 is torn"; }

kills=0
for mode in in-place hard-linked output; do
    for call in flock pwrite64 write fsync fchmod fchown fsetxattr linkat rename renameat2 unlink; do
        for ((n = 1; n <= 40; n++)); do
            what="$mode, kill at $call #$n"
            rm -rf files links && mkdir files links
            cp old.ovl files/XW.OVL
            [[ $mode == hard-linked ]] && ln files/XW.OVL links/XW.OVL
            args=(apply files/XW.OVL mod.toml)
            [[ $mode == output ]] && args=(apply --output files/NEW.OVL files/XW.OVL mod.toml)
            set +e
            # The braces take the shell's own line about the kill too. A
            # sanitizer build's leak check cannot run under strace.
            { ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
                strace -f -o /dev/null -e "inject=$call:signal=KILL:when=$n" \
                "$velkaro" "${args[@]}" >/dev/null 2>&1; } 2>/dev/null
            status=$?
            set -e
            if ((status != 137)); then
                [[ $status -eq 0 ]] || fail "$what: exit status $status"
                break  # past the last call
            fi
            kills=$((kills + 1))
            # The lock went with the program.
            flock -n files/XW.OVL true || fail "$what: the file is still locked"
            loaded=files/XW.OVL
            [[ $mode == hard-linked ]] && loaded=links/XW.OVL
            "$velkaro" dump "$loaded" >/dev/null 2>&1 || fail "$what: the file does not load"
            [[ -z "$(ls -A journals 2>/dev/null)" ]] || fail "$what: journals left: $(ls -A journals)"
            old_or_new files/XW.OVL
            if [[ $mode == output ]]; then
                if [[ -e files/NEW.OVL ]]; then
                    cmp -s files/NEW.OVL new.ovl || fail "$what: NEW.OVL is torn"
                    files_are NEW.OVL XW.OVL
                else
                    files_are XW.OVL
                fi
                cmp -s files/XW.OVL old.ovl || fail "$what: the source changed"
            else
                files_are XW.OVL
            fi
            [[ $mode != hard-linked ]] || cmp -s files/XW.OVL links/XW.OVL ||
                fail "$what: the two links differ"
        done
    done
done
# A file with a name in game/ and one in mods/: an apply through game/ killed
# in the middle of its write in place; an apply through mods/ then puts the
# old bytes back first and applies its own patch, which a load through game/
# keeps.
what="two names, killed through one, written through the other"
rm -rf game mods && mkdir game mods
cp old.ovl game/XW.OVL
ln game/XW.OVL mods/XW.OVL
"$gen" overlay 1.2 third.ovl --seed 53 >/dev/null
set +e
"$velkaro" diff --patch old.ovl third.ovl >p2.toml
{ ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
    strace -f -o /dev/null -e inject=pwrite64:signal=KILL:when=2 \
    "$velkaro" apply game/XW.OVL mod.toml >/dev/null 2>&1; } 2>/dev/null
status=$?
set -e
((status == 137)) || fail "$what: the first apply was not killed ($status)"
cp old.ovl expected.ovl
"$velkaro" apply expected.ovl p2.toml
"$velkaro" apply mods/XW.OVL p2.toml 2>second.err || fail "$what: the second apply failed"
grep -q "old contents have been put back" second.err || fail "$what: not told: $(cat second.err)"
"$velkaro" dump game/XW.OVL >/dev/null 2>dump.err || fail "$what: the file does not load"
[[ ! -s dump.err ]] || fail "$what: the load through game/ said: $(cat dump.err)"
cmp -s game/XW.OVL expected.ovl || fail "$what: the second patch was not kept whole"
[[ -z "$(ls -A journals game mods | grep -v -e XW.OVL -e : || true)" ]] || fail "$what: files left"

((kills >= 10)) || fail "only $kills kills: the system calls were not met"
echo "PASS ($kills kills)"
