#!/usr/bin/env bash
# Names of files and folders are the file system's, not the game's text: in a
# UTF-8 locale "Überflug_ñ" and "ÉCRAN.OVL" show as such in the lists and in
# "Open File:" and in messages, a typed "ÉCRAN.OVL" opens the file and a
# typed Save As name is written as UTF-8. Under LC_ALL=C each of their bytes above 0x7F shows as
# "?", and the file still opens from the list by its bytes. A typed letter
# in the file list finds the name it begins.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir localenames
"$gen" overlay 1.2 "ÉCRAN.OVL" --seed 4 >/dev/null
mkdir "Überflug_ñ"
"$gen" overlay 1.0 "Überflug_ñ/INNEN.OVL" --seed 5 >/dev/null
e2e_start

open_dialog() {
    e2e_keys M-f
    e2e_wait_for "Open..."
    e2e_type "o"
    e2e_wait_for "Open File..."
}

# UTF-8: the lists show the names; the file opens from the list.
e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
open_dialog
e2e_wait_for "ÉCRAN.OVL"
e2e_wait_for "+Überflug_ñ"
e2e_keys Tab Tab Down Enter
e2e_wait_for "Version: V1.2 (B-Wing)"
e2e_wait_for "Open File: ÉCRAN.OVL"

# A typed name: the characters reach the file system as UTF-8. The name box
# steps over whole characters: Left over "Ü", then Backspace takes the "E".
e2e_keys M-f
e2e_wait_for "Save As..."
e2e_type "a"
e2e_wait_for "Save File As..."
e2e_type "NEXÜ.OVL"
e2e_keys Left Left Left Left Left BSpace
e2e_type "U"
e2e_wait_for "NEUÜ.OVL"
e2e_keys Enter
e2e_wait_gone "Save File As..."
e2e_wait_for "Open File: NEUÜ.OVL"
[[ -f "NEUÜ.OVL" ]] || e2e_fail "no file NEUÜ.OVL: $(ls)"
expect_same_bytes "NEUÜ.OVL" "ÉCRAN.OVL"

# The folder opens and its file loads; then a typed name opens ÉCRAN.OVL.
open_dialog
e2e_keys Tab Tab Tab Down Enter
e2e_wait_for "INNEN.OVL"
e2e_keys BTab Down Enter
e2e_wait_for "Version: V1.0 (Original)"
e2e_wait_for "Open File: INNEN.OVL"
open_dialog
e2e_wait_for "■Überflug_ñ" # the path's folder, open
e2e_exit_yes

e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
open_dialog
e2e_type "ÉCRAN.OVL"
e2e_wait_for "ÉCRAN.OVL "
e2e_keys Enter
e2e_wait_for "Version: V1.2 (B-Wing)"
e2e_wait_for "Open File: ÉCRAN.OVL"
# In the file list a typed letter goes to the first name beginning with it.
for letter in N É; do
    open_dialog
    e2e_keys Tab Tab
    e2e_type "$letter"
    e2e_keys Enter
    e2e_wait_gone "Open File..."
    e2e_wait_for "Open File: $letter"
done
# A message names the file as the lists do.
e2e_keys Tab Tab Tab Tab Tab End BSpace
e2e_type "7"
e2e_exit_answering "Save the changes to ÉCRAN.OVL before exiting?" n

# The C locale: no byte above 0x7F is a character; each shows as "?".
e2e_run env LC_ALL=C "$velkaro"
e2e_wait_for "Velkaro 3.0"
open_dialog
e2e_wait_for "+??berflug_??"
e2e_wait_for "??CRAN.OVL"
e2e_wait_for "NEU??.OVL"
# The list sorts by bytes: NEUÜ.OVL, then ÉCRAN.OVL.
e2e_keys Tab Tab Down Down Enter
e2e_wait_for "Version: V1.2 (B-Wing)"
e2e_wait_for "Open File: ??CRAN.OVL"
e2e_exit_yes
echo "PASS"
