#!/usr/bin/env bash
# The command line is a module found beside the program's own file, however
# the program was started: by absolute or relative path, through PATH,
# through a symbolic link, from another directory. A copy of the program
# without its module says so (status 2).
set -euo pipefail
velkaro="$(realpath "$1")"
gen="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }

work="$(mktemp -d "${TMPDIR:-/tmp}/velkaro-path.XXXXXX")"
trap 'rm -rf -- "$work"' EXIT
mkdir "$work/bin" "$work/elsewhere" "$work/alone"
ln -s "$velkaro" "$work/bin/velkaro"
"$gen" overlay 1.2 "$work/XW12.OVL" --seed 2 >/dev/null
expected="$("$velkaro" dump "$work/XW12.OVL")"

# ways NAME COMMAND...: COMMAND run from $work/elsewhere prints the dump.
way() {
    local name="$1" out
    shift
    out="$(cd "$work/elsewhere" && "$@" dump ../XW12.OVL)" || fail "$name: exited $?"
    [[ "$out" == "$expected" ]] || fail "$name: printed another dump"
}
way "absolute path" "$velkaro"
way "relative path" "$(realpath --relative-to="$work/elsewhere" "$velkaro")"
way "symbolic link" "$work/bin/velkaro"
way "through PATH" env PATH="$work/bin:$PATH" velkaro
way "through PATH, an empty entry first" env PATH=":/nonexistent:$work/bin" velkaro

cp "$velkaro" "$work/alone/velkaro"
set +e
err="$("$work/alone/velkaro" dump "$work/XW12.OVL" 2>&1 >/dev/null)"
status=$?
set -e
[[ $status -eq 2 ]] || fail "a program without its module exited $status"
[[ "$err" == "velkaro: the command line cannot be loaded: "* ]] || fail "it printed '$err'"
echo "PASS"
