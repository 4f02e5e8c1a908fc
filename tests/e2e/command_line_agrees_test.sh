#!/usr/bin/env bash
# The command line and the editor agree on a file: a patch applied with
# `velkaro apply` shows in the main window, and after an edit and Save,
# `velkaro diff` against the original names exactly what changed, with the
# values the main window showed.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir cli
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
cp XW12.OVL ORIG.OVL
record=$((181077 + 224))   # Y-Wing
power=$(le16_at ORIG.OVL $((record + 38)))
hull=$(le16_at ORIG.OVL $((record + 46)))
long="$("$velkaro" dump --json ORIG.OVL | sed -n '/"Y-Wing"/,/long_name/s/.*"long_name": "\(.*\)",/\1/p')"
[[ -n "$long" ]] || e2e_fail "no long name in the dump"

printf '[craft."Y-Wing"]\nhull = 4321\nlong_name = "Patched Wing"\n' >mod.toml
"$velkaro" apply XW12.OVL mod.toml || e2e_fail "apply exited $?"

e2e_start_editor "$velkaro"
e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
e2e_keys Down
e2e_keys Down
e2e_wait_for "Patched Wing"
e2e_wait_for "4321"

# Tab order: list, short name, long name, cockpit, power.
e2e_keys Tab Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "777"
e2e_save_yes
e2e_exit_yes

set +e
out="$("$velkaro" diff ORIG.OVL XW12.OVL)"
status=$?
set -e
[[ $status -eq 1 ]] || e2e_fail "diff exited $status"
expected="Y-Wing.long_name: \"$long\" -> \"Patched Wing\"
Y-Wing.engine_power: $power -> 777
Y-Wing.hull: $hull -> 4321"
[[ "$out" == "$expected" ]] || e2e_fail "diff printed:
$out
expected:
$expected"
echo "PASS"
