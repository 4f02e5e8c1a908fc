#!/usr/bin/env bash
# A terminal whose description names modified cursor keys that xterm sends
# otherwise (rxvt: Ctrl+Up is ESC O a, Shift+Up ESC [ a, Ctrl+Down ESC O b):
# those bytes step a numeric box as the keys do, and the file gets the value.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir tikeys
"$gen" overlay 1.2 XW12.OVL --seed 5 >/dev/null
cp XW12.OVL expected.ovl

e2e_start
e2e_run env TERM=rxvt-unicode-256color "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_open_file "xw12.ovl" "V1.2 (B-Wing)"
e2e_keys Down
e2e_keys Down
record=$((181077 + 224))

# bytes HEX...: sent as the terminal sends them, in one piece.
bytes() { e2e_tmux send-keys -t "$E2E_TARGET" -H "$@"; }

# Tab order: list, short name, long name, cockpit, power, hull.
e2e_keys Tab Tab Tab Tab Tab
for _ in $(seq 8); do e2e_keys BSpace; done
e2e_type "1234"
e2e_wait_for "1234"
bytes 1b 4f 61 # Ctrl+Up: + 100
e2e_wait_for "1334"
bytes 1b 5b 61 # Shift+Up: + 10
e2e_wait_for "1344"
bytes 1b 4f 62 # Ctrl+Down: - 100
e2e_wait_for "1244"

e2e_save_yes
put_le16 expected.ovl $((record + 46)) 1244
expect_same_bytes XW12.OVL expected.ovl

e2e_exit_yes
