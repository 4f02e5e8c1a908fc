#!/usr/bin/env bash
# --help and --version print and exit 0; an unknown option, command or
# argument is a usage error (2) that names it on stderr.
set -euo pipefail
velkaro="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

out="$("$velkaro" --version)" || fail "--version exited $?"
# The exact version and its git description: version_test.sh.
[[ "$out" =~ ^velkaro\ [0-9]+\.[0-9]+\.[0-9]+(\ \(.+\))?$ ]] || fail "--version printed '$out'"

out="$("$velkaro" --help)" || fail "--help exited $?"
grep -q '^Usage: velkaro' <<<"$out" || fail "--help printed no usage line"
for cmd in dump diff apply; do
    out="$("$velkaro" "$cmd" --help)" || fail "$cmd --help exited $?"
    grep -q "^Usage: velkaro $cmd" <<<"$out" || fail "$cmd --help printed '$out'"
done

for args in "--bogus" "file.ovl" "-x" "dump --bogus x.ovl"; do
    set +e
    # shellcheck disable=SC2086
    out="$("$velkaro" $args 2>/dev/null)"
    # shellcheck disable=SC2086
    err="$("$velkaro" $args 2>&1 >/dev/null)"
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "'$args' exited $status, expected 2"
    [[ -z "$out" ]] || fail "'$args' printed '$out' on stdout"
    bad="${args% x.ovl}"
    bad="${bad##* }"
    [[ "$(head -1 <<<"$err")" == "velkaro: "*"$bad" ]] || fail "'$args' printed '$err'"
done

# Without a terminal the program says so instead of drawing.
set +e
err="$("$velkaro" </dev/null 2>&1 >/dev/null)"
status=$?
set -e
[[ $status -ne 0 && "$err" == velkaro:* ]] || fail "no terminal: exit $status, '$err'"
echo "PASS"
