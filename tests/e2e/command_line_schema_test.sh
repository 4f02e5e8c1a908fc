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

e2e_workdir schema
"$python" "$here/schema_check.py" "$velkaro" "$gen" "$PWD" || e2e_fail "the schema and apply disagree"
echo "PASS"
