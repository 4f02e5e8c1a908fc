#!/usr/bin/env bash
# --help and --version print and exit 0; anything else is a usage error (2)
# that names what it refuses.
set -euo pipefail
velkaro="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

out="$("$velkaro" --version)" || fail "--version exited $?"
[[ "$out" == "velkaro 3.0" ]] || fail "--version printed '$out'"

out="$("$velkaro" --help)" || fail "--help exited $?"
grep -q '^usage: velkaro' <<<"$out" || fail "--help printed no usage line"

# Each names the argument it refuses, on stderr, above the usage line.
usage_errors=(
    "--bogus|velkaro: unknown option '--bogus'"
    "-x|velkaro: unknown option '-x'"
    "file.ovl|velkaro: unexpected argument 'file.ovl'"
    "--help extra|velkaro: unexpected argument 'extra'"
    "--version --bogus|velkaro: unknown option '--bogus'"
)
for row in "${usage_errors[@]}"; do
    args="${row%%|*}"
    set +e
    # shellcheck disable=SC2086
    out="$("$velkaro" $args 2>/dev/null)"
    # shellcheck disable=SC2086
    err="$("$velkaro" $args 2>&1 >/dev/null)"
    status=$?
    set -e
    [[ $status -eq 2 ]] || fail "'$args' exited $status, expected 2"
    [[ -z "$out" ]] || fail "'$args' printed '$out' on stdout"
    [[ "$err" == "${row#*|}"$'\n'usage:* && "$(wc -l <<<"$err")" -eq 2 ]] ||
        fail "'$args' printed '$err'"
done

# Without a terminal the program says so instead of drawing.
set +e
err="$("$velkaro" </dev/null 2>&1 >/dev/null)"
status=$?
set -e
[[ $status -ne 0 && "$err" == velkaro:* ]] || fail "no terminal: exit $status, '$err'"
echo "PASS"
