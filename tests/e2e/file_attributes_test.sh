#!/usr/bin/env bash
# What a file is beyond its bytes survives a write: an access control list
# that gives another user write access, and another program's extended
# attribute, after root's apply (a new file renamed over the old one); that
# user can then write the file (in place, as the folder takes no file of
# theirs). And a name whose check fails (lstat with an I/O error, injected
# by strace at each such call in turn) is never written as if it were a
# plain file: a symbolic link stays one.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"
# The sanitizer build's leak check cannot run under strace, which traces the program here.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"

for tool in setfacl getfacl setfattr getfattr setpriv strace; do
    command -v "$tool" >/dev/null || e2e_fail "$tool is not installed (scripts/deps.sh writers)"
done
[[ $(id -u) == 0 ]] || e2e_fail "runs as root, to write as another user"
e2e_workdir attributes
chmod 755 "$E2E_WORK"
# The place for journals that cannot go beside their file, open to all as
# the machine's is.
export VELKARO_JOURNAL_DIR="$E2E_WORK/journals"
mkdir -m 1777 "$VELKARO_JOURNAL_DIR"
anyone_velkaro="$(e2e_program_for_anyone "$velkaro" "$E2E_WORK/program")"
mkdir files
"$gen" overlay 1.1 old.ovl --seed 81 >/dev/null
"$gen" overlay 1.1 one.ovl --seed 82 >/dev/null
"$gen" overlay 1.1 two.ovl --seed 83 >/dev/null
set +e
"$velkaro" diff --patch old.ovl one.ovl >p1.toml
"$velkaro" diff --patch one.ovl two.ovl >p2.toml
set -e
chmod 644 p1.toml p2.toml
# What the patches make of the old file: the first, then both.
cp old.ovl first.ovl
"$velkaro" apply first.ovl p1.toml
cp first.ovl both.ovl
"$velkaro" apply both.ovl p2.toml
cmp -s both.ovl first.ovl && e2e_fail "the second patch changes nothing"

cp old.ovl files/XW.OVL
chmod 644 files/XW.OVL
setfacl -m u:nobody:rw files/XW.OVL
setfattr -n user.mod-manager -v "managed since 1994" files/XW.OVL
acl_before="$(getfacl -c files/XW.OVL)"
inode_before="$(stat -c %i files/XW.OVL)"

"$velkaro" apply files/XW.OVL p1.toml || e2e_fail "root's apply failed"
[[ "$(stat -c %i files/XW.OVL)" != "$inode_before" ]] ||
    e2e_fail "root's apply wrote in place; the test is of a file renamed over the old one"
[[ "$(getfacl -c files/XW.OVL)" == "$acl_before" ]] ||
    e2e_fail "the access control list changed: $(getfacl -c files/XW.OVL)"
[[ "$(getfattr --only-values -n user.mod-manager files/XW.OVL)" == "managed since 1994" ]] ||
    e2e_fail "the extended attribute is gone"
[[ "$(stat -c %U:%a files/XW.OVL)" == root:664 ]] ||
    e2e_fail "owner and mode: $(stat -c %U:%a files/XW.OVL) (the list's mask shows as group bits)"
expect_same_bytes files/XW.OVL first.ovl

# The user the list lets write the file, in a folder they cannot add to.
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$anyone_velkaro" apply files/XW.OVL p2.toml >nobody.out 2>nobody.err || status=$?
[[ $status == 0 ]] || e2e_fail "nobody's apply: status $status: $(cat nobody.err)"
expect_same_bytes files/XW.OVL both.ovl
[[ "$(getfacl -c files/XW.OVL)" == "$acl_before" ]] || e2e_fail "nobody's write changed the list"
[[ -z "$(ls -A files | grep -v -x XW.OVL || true)" ]] || e2e_fail "left in files/: $(ls -A files)"
[[ -z "$(ls -A "$VELKARO_JOURNAL_DIR")" ]] || e2e_fail "journals left: $(ls -A "$VELKARO_JOURNAL_DIR")"

# Another user's write in place (the folder takes no file of theirs), killed
# after its first range: its journal is where root's load finds it, and root
# puts the old bytes back.
cp old.ovl files/SHARED.OVL
chmod 666 files/SHARED.OVL
status=0
{ strace -f -o /dev/null -e inject=pwrite64:signal=KILL:when=2 \
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
    "$anyone_velkaro" apply files/SHARED.OVL p1.toml >/dev/null 2>&1; } 2>/dev/null || status=$?
[[ $status == 137 ]] || e2e_fail "nobody's apply was not killed in its write ($status)"
cmp -s files/SHARED.OVL old.ovl && e2e_fail "nobody's apply was killed before its first range"
[[ "$(stat -c %U "$VELKARO_JOURNAL_DIR"/* 2>/dev/null)" == nobody ]] || e2e_fail "no journal of nobody's"
"$velkaro" dump files/SHARED.OVL >/dev/null 2>root.err || e2e_fail "root's load failed: $(cat root.err)"
grep -q "old contents have been put back" root.err || e2e_fail "root was not told: $(cat root.err)"
expect_same_bytes files/SHARED.OVL old.ovl
[[ -z "$(ls -A "$VELKARO_JOURNAL_DIR")" ]] || e2e_fail "journals left: $(ls -A "$VELKARO_JOURNAL_DIR")"
rm files/SHARED.OVL

# Each check of what the name is failing in turn, from the first on: it is
# told and nothing is written, or (a check a lock makes again) the write is
# whole.
ln -s XW.OVL files/LINK.OVL
fails=0
for ((n = 1; n <= 20; n++)); do
    cp old.ovl files/XW.OVL
    status=0
    strace -f -o /dev/null -P files/LINK.OVL -e trace=lstat,newfstatat \
        -e "inject=lstat,newfstatat:error=EIO:when=$n" \
        "$velkaro" apply files/LINK.OVL p1.toml >lstat.out 2>lstat.err || status=$?
    [[ -L files/LINK.OVL ]] || e2e_fail "lstat #$n failing: the link was replaced by a file"
    if ((status == 0)); then
        expect_same_bytes files/XW.OVL first.ovl
        continue
    fi
    fails=$((fails + 1))
    [[ $status == 2 ]] || e2e_fail "lstat #$n failing: status $status"
    grep -q "Input/output error" lstat.err || e2e_fail "lstat #$n failing: $(cat lstat.err)"
    expect_same_bytes files/XW.OVL old.ovl
done
((fails >= 2)) || e2e_fail "only $fails checks of the name were met"
echo "PASS ($fails failing checks)"
