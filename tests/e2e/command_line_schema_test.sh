#!/usr/bin/env bash
# `velkaro schema --json` checked with Debian's python3-jsonschema against
# what the program prints and what it takes (schema_check.py).
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

# The system's interpreter, whose packages scripts/deps.sh installs.
python=/usr/bin/python3
[[ -x $python ]] || python=python3
"$python" -c 'import jsonschema, tomllib' ||
    e2e_fail "needs python3 3.11 and python3-jsonschema (bash scripts/deps.sh schema)"

# The man page lists every key the table lists, from the same tables.
man_page="${VELKARO_MAN_PAGE:?the build sets it}"
keys="$("$velkaro" schema | sed -n 's/^\([a-z][a-zA-Z0-9_.-]*\) .*/\1/p')"
[[ $(wc -l <<<"$keys") -gt 30 ]] || e2e_fail "velkaro schema printed few keys: $keys"
while read -r key; do
    grep -qxF ".B ${key//-/\\-}" "$man_page" || e2e_fail "the man page lacks $key"
done <<<"$keys"

e2e_workdir schema
"$python" "$here/schema_check.py" "$velkaro" "$gen" "$PWD" || e2e_fail "the schema and apply disagree"
echo "PASS"
