#!/usr/bin/env bash
# F1 (and Esc 1) show the help over any window; it scrolls with the keys and
# Esc or Enter closes it, giving the window under it its keys back. The
# key-hint line names F1.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir help
"$gen" overlay 1.2 XW12.OVL --seed 5 >/dev/null

e2e_start_editor "$velkaro"
e2e_expect_line 24 "F1 Help"
e2e_keys F1
e2e_wait_for "Velkaro Help"
e2e_wait_for "F1, Esc 1"
e2e_wait_for "Ctrl+Q, Ctrl+C"
e2e_keys PageDown PageDown PageDown PageDown
e2e_wait_for "velkaro dump FILE"
e2e_wait_gone "F1, Esc 1"
e2e_keys Escape
e2e_wait_gone "Velkaro Help"

# Over the Open dialog, by Esc 1; Enter closes, and the dialog has its keys.
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
e2e_keys Escape 1
e2e_wait_for "Velkaro Help"
e2e_wait_for "Keys"
e2e_keys Enter
e2e_wait_gone "Velkaro Help"
e2e_wait_for "Open File..."
e2e_type "xw12.ovl"
e2e_keys Enter
e2e_wait_for "V1.2 (B-Wing)"
e2e_exit_yes
echo "PASS"
