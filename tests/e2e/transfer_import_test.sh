#!/usr/bin/env bash
# Transfer Y-Wing to User Def #2 of a generated V1.0 file and save; then
# import the slots of another generated V1.0 file into a generated V1.2 file
# through the import dialog. Both files must hold exactly the expected bytes,
# worked out here from the layout with od and dd.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

table10=177633
table12=181077
e2e_workdir xfer
"$gen" overlay 1.0 XW10.OVL --seed 3 >/dev/null
"$gen" overlay 1.0 SRC10.OVL --seed 11 >/dev/null
"$gen" overlay 1.2 DST12.OVL --seed 12 --laser-on --timer-off >/dev/null
# Source slots that must not be imported: engine power 0 and 32768 or more.
put_le16 SRC10.OVL $((table10 + record_size * 4 + 38)) 0
put_le16 SRC10.OVL $((table10 + record_size * 19 + 38)) 0x8000
put_le16 SRC10.OVL $((table10 + record_size * 2 + 46)) 777
put_text_nul SRC10.OVL $((table10 + record_size * 17 + 10)) "Imported Craft" 24
cp XW10.OVL xw10.expected
cp SRC10.OVL src10.before
cp DST12.OVL dst12.expected

e2e_start_editor "$velkaro"

e2e_open_file "xw10.ovl" "V1.0 (Original)"

# File, Transfer Ship Data..., Standard to User-Defined.
e2e_keys M-f
e2e_wait_for "Transfer Ship Data..."
e2e_type "t"
e2e_wait_for "Standard to User-Defined"
e2e_type "s"
e2e_wait_for "Transfer Data to User-Defined Ship"
e2e_wait_for " Standard Ship:"
# Focus order: standard list, OK, Cancel, user-defined list.
e2e_keys Down Down       # X-Wing, then Y-Wing
e2e_keys Tab Tab Tab
e2e_keys Down Down       # 1, then 2
e2e_keys Enter
e2e_wait_for "Changes will not take effect"
e2e_wait_for "until file has been saved"
e2e_keys Enter
e2e_wait_gone "Changes will not take effect"
e2e_wait_gone "Transfer Data to User-Defined Ship"

cmp -s XW10.OVL xw10.expected || e2e_fail "the transfer wrote to the file before a save"
e2e_save_yes

copy_record_fields xw10.expected "$table10" 1 xw10.expected "$table10" 18
expect_same_bytes XW10.OVL xw10.expected

# File, Import Ship Data...: source name, four tabs to the destination name.
e2e_keys M-f
e2e_wait_for "Import Ship Data..."
e2e_type "i"
e2e_wait_for " Source File:"
e2e_wait_for "DST12.OVL"
e2e_type "src10.ovl"
e2e_keys Tab Tab Tab Tab
e2e_type "dst12.ovl"
e2e_keys Enter
e2e_wait_for "Import Confirmation"
e2e_wait_for "Are you sure you want to proceed?"
e2e_type "y"
e2e_wait_for "Import of SRC10.OVL"
e2e_wait_for "to DST12.OVL complete"
e2e_keys Enter
e2e_wait_gone "complete"
e2e_wait_gone " Source File:"

for ((i = 0; i < 22; i++)); do
    power=$(le16_at SRC10.OVL $((table10 + record_size * i + 38)))
    if ((power > 0 && power < 32768)); then
        copy_record_fields SRC10.OVL "$table10" "$i" dst12.expected "$table12" "$i"
    fi
done
expect_same_bytes DST12.OVL dst12.expected
expect_same_bytes SRC10.OVL src10.before
expect_same_bytes XW10.OVL xw10.expected

e2e_exit_yes
