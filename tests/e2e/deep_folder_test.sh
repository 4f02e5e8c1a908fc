#!/usr/bin/env bash
# Started five folders down, the Open dialog's folder list cannot show the
# whole path and the subfolders: it shows the current folder as high as it
# can with its subfolders below it, and Down, Enter goes into the first.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir deep
mkdir -p a/b/c/d/e/MISSIONS a/b/c/d/e/PILOTS
"$gen" overlay 1.2 a/b/c/d/e/MISSIONS/DEEP.OVL --seed 4 >/dev/null
cd a/b/c/d/e
e2e_start

# The rows of the folder list (inside its frame), one a line.
dir_rows() {
    local LC_ALL=C.UTF-8 # counts characters, not bytes
    local lines=() r line before label_row
    mapfile -t lines < <(e2e_screen)
    # The list's frame starts under its label one column right, its items inside.
    label_row="$(($(_e2e_last_line_with " Directories:") - 1))"
    line="${lines[label_row]}"
    before="${line%%" Directories:"*}"
    local first_row=$((label_row + 2)) dir_col=$((${#before} + 2))
    for ((r = first_row; r < first_row + 6; r++)); do
        line="${lines[r]}"
        echo "${line:dir_col:20}"
    done
}

e2e_run "$velkaro"
e2e_wait_for "Velkaro 3.0"
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
e2e_wait_for " Directories:"
rows="$(dir_rows)"
grep -q '■e *$' <<<"$rows" || e2e_fail "the current folder is not listed: $rows"
grep -q '+MISSIONS *$' <<<"$rows" || e2e_fail "the subfolder MISSIONS is not in view: $rows"
grep -q '+PILOTS *$' <<<"$rows" || e2e_fail "the subfolder PILOTS is not in view: $rows"
[[ "$(head -n 4 <<<"$rows" | tail -n 1)" == *"■e"* ]] ||
    e2e_fail "the current folder is not as high as it can be: $rows"

# The name box, the drive list, the file list, the folder list.
e2e_keys Tab Tab Tab Down Enter
e2e_wait_for "DEEP.OVL"
e2e_keys Escape
e2e_wait_gone "Open File..."
e2e_exit_yes
echo "PASS"
