#!/usr/bin/env bash
# Open a generated V1.2 file by typing its name in lower case, move to another
# craft with the arrow keys, change hull and long name, step fields with
# Shift+Up and Ctrl+Down, save with Yes, then Save As under a new name; the
# files must hold exactly the expected bytes.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir les
"$gen" overlay 1.2 XW12.OVL --seed 5
cp XW12.OVL expected.ovl

e2e_start_editor "$velkaro"

e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
e2e_wait_for "XW12.OVL"

# The list has the focus: Down selects X-Wing, Down again Y-Wing.
e2e_keys Down
e2e_keys Down
record=$((181077 + 224))
power=$(le16_at XW12.OVL $((record + 38)))
e2e_wait_for "$(printf '%d' "$power")"

# Tab order: list, short name, long name, cockpit, power, hull.
e2e_keys Tab Tab
for _ in $(seq 30); do e2e_keys BSpace; done
e2e_type "Rebel Hero"
e2e_keys Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "1234"
e2e_keys C-Down          # hull 1234 - 100
e2e_keys BTab
e2e_keys S-Up            # power + 10
e2e_wait_for "1134"

e2e_save_yes

put_text_nul expected.ovl $((record + 10)) "Rebel Hero" 24
put_le16 expected.ovl $((record + 38)) $((power + 10))
put_le16 expected.ovl $((record + 46)) 1134
expect_same_bytes XW12.OVL expected.ovl

e2e_keys M-f
e2e_wait_for "Save As..."
e2e_type "a"
e2e_wait_for "Save File As..."
e2e_type "copy12.ovl"
e2e_keys Enter
e2e_wait_for "COPY12.OVL"
expect_same_bytes COPY12.OVL expected.ovl
expect_same_bytes XW12.OVL expected.ovl
[[ "$(ls -A | sort | tr '\n' ' ')" == "COPY12.OVL XW12.OVL expected.ovl " ]] ||
    e2e_fail "unexpected files: $(ls -A)"

e2e_exit_yes
echo "PASS"
