#!/usr/bin/env bash
# The README's walk-through with the real program: make a mod, share it as
# TOML and as BPS, apply two mods to a friend's file, revert; files compared
# byte for byte, byte patches through pipes.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir mod
"$gen" overlay 1.2 STOCK.OVL --seed 4 >/dev/null
cp STOCK.OVL MINE.OVL
cp STOCK.OVL FRIEND.OVL
printf '[craft."X-Wing"]\nhull = 400\n' | "$velkaro" apply MINE.OVL - || e2e_fail "apply from stdin"

set +e
"$velkaro" diff --patch --mod-name "Tough X-Wing" STOCK.OVL MINE.OVL >tough.toml
status=$?
"$velkaro" diff --bps STOCK.OVL MINE.OVL >tough.bps
bps_status=$?
set -e
[[ $status -eq 1 && $bps_status -eq 1 ]] || e2e_fail "diff exited $status and $bps_status"
[[ "$(head -2 tough.toml)" == $'[mod]\nname = "Tough X-Wing"' ]] || e2e_fail "no header: $(cat tough.toml)"

set +e
out="$("$velkaro" apply --dry-run FRIEND.OVL - <tough.bps)"
status=$?
set -e
[[ $status -eq 1 && "$out" == "X-Wing.hull: 300 -> 400" ]] || e2e_fail "dry run of the BPS: $status '$out'"
"$velkaro" apply --output VIA_BPS.OVL FRIEND.OVL tough.bps
cmp VIA_BPS.OVL MINE.OVL || e2e_fail "the BPS patch did not give MINE.OVL"

printf '{"craft": {"Y-Wing": {"forward_shield": 10}}}\n' >shields.json
out="$("$velkaro" apply -v --revert-patch undo.toml FRIEND.OVL tough.toml shields.json)"
[[ "$out" == $'X-Wing.hull: 300 -> 400\nY-Wing.forward_shield: '*' -> 10' ]] || e2e_fail "-v printed '$out'"
"$velkaro" apply FRIEND.OVL undo.toml
cmp FRIEND.OVL STOCK.OVL || e2e_fail "the revert did not give back the stock file"
echo "PASS"
