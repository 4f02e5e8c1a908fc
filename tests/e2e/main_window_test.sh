#!/usr/bin/env bash
# The program as it starts: caption, labels, status labels, the File menu
# with Save and Save As disabled, About, and Exit answered No, then Yes.
set -euo pipefail
velkaro="$1"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir main
e2e_start
e2e_run "$velkaro"

e2e_expect_line 2 "Velkaro 3.0"
e2e_expect_line 3 "File  Weapons  Options  About"
for text in " S Name" " Long Name" " CP F/N" "Global Settings" " Power" " Hull" " FShld" \
    " RShld" " Speed" " Accel" " Roll" " Pitch" " Open File:" " Version:"; do
    e2e_wait_for "$text"
done
e2e_expect_line 9 "Laser Power  :  OFF"
e2e_expect_line 10 "Projectiles  :  OFF"
e2e_expect_line 11 "Mission Timer:  OFF"

# File menu: Save... and Save As... are drawn in the disabled colour (VGA 0,
# palette 16 on this terminal) and cannot be chosen.
e2e_keys M-f
e2e_wait_for "Open..."
menu="$(e2e_tmux capture-pane -e -p -t "$E2E_TARGET")"
grep -aqF $'\e[38;5;16m Save...' <<<"$menu" || e2e_fail "Save... is not drawn disabled"
grep -aqF $'\e[38;5;16m Save As...' <<<"$menu" || e2e_fail "Save As... is not drawn disabled"
e2e_type "s"
e2e_type "a"
e2e_wait_for "Open..."
e2e_wait_for "Edit Pilot File..."
e2e_keys Escape
e2e_wait_gone "Edit Pilot File..."

e2e_keys M-a
e2e_wait_for "About..."
e2e_wait_for "   Velkaro  "
e2e_wait_for "         v 3.0"
e2e_keys Enter
e2e_wait_gone "About..."

e2e_keys M-f
e2e_wait_for "Exit"
e2e_type "x"
e2e_wait_for "  Exit Velkaro...  "
e2e_wait_for "Are you sure?"
e2e_keys Enter             # No is the default
e2e_wait_gone "Are you sure?"
e2e_wait_for "Velkaro 3.0"

e2e_keys C-q
e2e_wait_for "Are you sure?"
e2e_type "y"
e2e_wait_exit
e2e_expect_status 0
e2e_expect_terminal_restored
echo "PASS"
