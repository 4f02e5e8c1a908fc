#!/usr/bin/env bash
# --help and --version print and exit 0; anything else is a usage error (2).
set -euo pipefail
velkaro="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

out="$("$velkaro" --version)" || fail "--version exited $?"
[[ "$out" == "velkaro 3.0" ]] || fail "--version printed '$out'"

out="$("$velkaro" --help)" || fail "--help exited $?"
grep -q '^usage: velkaro' <<<"$out" || fail "--help printed no usage line"

for args in "--bogus" "file.ovl" "--help extra" "-x"; do
    set +e
    # shellcheck disable=SC2086
    err="$("$velkaro" $args 2>&1 >/dev/null)"
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "'$args' exited $status, expected 2"
    [[ "$(wc -l <<<"$err")" -eq 1 && "$err" == usage:* ]] || fail "'$args' printed '$err'"
done

# Without a terminal the program says so instead of drawing.
set +e
err="$("$velkaro" </dev/null 2>&1 >/dev/null)"
status=$?
set -e
[[ $status -ne 0 && "$err" == velkaro:* ]] || fail "no terminal: exit $status, '$err'"
echo "PASS"
