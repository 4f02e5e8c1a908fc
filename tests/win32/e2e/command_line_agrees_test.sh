#!/usr/bin/env bash
# Usage: command_line_agrees_test.sh VELKARO_EXE VELKARO_GEN VELKARO
# velkaro.exe under wine and the Linux build give the same bytes and exit
# statuses: dump (TOML and JSON) of every release and of a pilot file, diff,
# apply with the patch on standard input, --version, and a missing file.
# WINEPREFIX and WINEDEBUG come from the caller.
set -euo pipefail
exe="$(realpath "$1")"
gen="$(realpath "$2")"
linux="$(realpath "$3")"
work="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-wine-cli.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
cd "$work"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

# Runs both programs with the same arguments and standard input; their
# output and status must be the same.
same() {
    local input="$1" lstatus=0 wstatus=0
    shift
    "$linux" "$@" <"$input" >linux.out 2>linux.err || lstatus=$?
    wine "$exe" "$@" <"$input" >wine.out 2>wine.err || wstatus=$?
    ((lstatus == wstatus)) || fail "$*: status $wstatus under wine, $lstatus on Linux ($(cat wine.err))"
    cmp -s linux.out wine.out || {
        diff linux.out wine.out | head -n 20 >&2 || true
        fail "$*: the output differs"
    }
}

for release in 1.0 1.1 1.1a 1.2; do
    "$gen" overlay "$release" "XW$release.OVL" --seed 3 >/dev/null
    same /dev/null dump "XW$release.OVL"
    same /dev/null dump --json "XW$release.OVL"
done
"$gen" pilot LUKE.PLT --rank 3 --score 48210 >/dev/null
same /dev/null dump LUKE.PLT
same /dev/null --version

"$gen" overlay 1.2 A.OVL --seed 3 >/dev/null
"$gen" overlay 1.2 B.OVL --seed 4 >/dev/null
same /dev/null diff A.OVL B.OVL
same /dev/null diff A.OVL A.OVL

# The patch from standard input, read as its bytes.
printf '[craft."Y-Wing"]\r\nhull = 4321\nlong_name = "Patched Wing"\n' >mod.toml
cp A.OVL linux.ovl
cp A.OVL wine.ovl
"$linux" apply linux.ovl - <mod.toml || fail "apply on Linux exited $?"
wine "$exe" apply wine.ovl - <mod.toml || fail "apply under wine exited $?"
cmp -s linux.ovl wine.ovl || fail "apply from standard input wrote other bytes under wine"
cmp -s linux.ovl A.OVL && fail "apply changed nothing"

# A file that is not there: the same status, its name in the message.
status=0
wine "$exe" dump NONE.OVL >/dev/null 2>wine.err || status=$?
"$linux" dump NONE.OVL >/dev/null 2>linux.err || lstatus=$?
((status == lstatus)) || fail "a missing file: status $status under wine, $lstatus on Linux"
grep -q 'NONE.OVL' wine.err || fail "a missing file: the message does not name it: $(cat wine.err)"
echo "PASS"
