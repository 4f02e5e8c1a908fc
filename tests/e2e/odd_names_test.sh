#!/usr/bin/env bash
# File and directory names with escape sequences, control characters and
# bytes that are not UTF-8 are drawn harmlessly: not one of their raw bytes
# reaches the terminal, which gets valid UTF-8 only, and its title stays.
# Each such file can still be chosen in the list and loaded, also from a
# directory with such a name.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"

e2e_workdir names
# In the order the list sorts them (by byte), with the release each holds.
names=(
    $'\e]2;PWNED\a\e[2J.OVL'
    $'CAF\xe9 \xff\x01.OVL'
    $'TAB\tNL\nX.OVL'
    'ÄÖÜ.OVL'
)
releases=(1.2 1.1 1.0 1.1a)
labels=("V1.2 (B-Wing)" "V1.1 (Imp Pursuit)" "V1.0 (Original)" "V1.1a (Imp Pursuit w/fix)")
# How the status line shows them, as the UTF-8 locale reads them: control
# bytes as dots, bytes that are no UTF-8 as "?"; the first is longer than the
# label and ends in an ellipsis.
shown=("·]2;PWNED··[2…" "CAF? ?·.OVL" "TAB·NL·X.OVL" "ÄÖÜ.OVL")
for i in "${!names[@]}"; do
    "$gen" overlay "${releases[i]}" "${names[i]}" --seed "$((i + 1))" >/dev/null
done
odd_dir=$'DIR\e[38;2;1;2;3mRED\x7f'
mkdir -- "$odd_dir" $'D\xe9J\xe0'
"$gen" overlay 1.1 "$odd_dir"/$'IN\e[6nSIDE.OVL' --seed 9 >/dev/null
# What must never arrive raw: sequences that would clear the screen, set the
# title, make the terminal answer or set a colour, and the control bytes.
raw=($'\e]' $'\e[2J' $'\e[6n' $'\e[38;2;1;2;3m' $'\x01' $'\x7f' $'\a')

e2e_start
log="$E2E_DIR/pane.log"
: >"$log"
e2e_tmux pipe-pane -o -t "$E2E_TARGET" "cat >>'$log'"
title="$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_title}')"

open_dialog() {
    e2e_run "$velkaro"
    e2e_wait_for "Velkaro 3.0"
    e2e_keys M-f
    e2e_wait_for "Open..."
    e2e_type "o"
    e2e_wait_for "Open File..."
    e2e_wait_for "ÄÖÜ.OVL"
    e2e_wait_for "+D?J?"     # a folder whose name is no UTF-8
}

exit_program() {
    e2e_keys C-q
    e2e_wait_for "Are you sure?"
    e2e_type "y"
    e2e_wait_exit
    e2e_expect_status 0
    e2e_expect_terminal_restored
}

# Tab order: name box, drive, files, directories. Enter runs OK.
for i in "${!names[@]}"; do
    open_dialog
    e2e_keys Tab Tab
    for ((n = 0; n <= i; n++)); do e2e_keys Down; done
    e2e_keys Enter
    e2e_wait_for "Version: ${labels[i]}"
    e2e_wait_gone "Open File..."
    e2e_wait_for "Open File: ${shown[i]}"
    exit_program
done

open_dialog
e2e_keys Tab Tab Tab     # the directory list, on the working directory
e2e_keys Down Enter      # its first subdirectory, the odd one
e2e_wait_for "SIDE.OVL"
e2e_keys BTab Down Enter
e2e_wait_for "Version: V1.1 (Imp Pursuit)"
e2e_wait_for "Open File: IN"
exit_program

for seq in "${raw[@]}"; do
    if LC_ALL=C grep -aqF -- "$seq" "$log"; then
        e2e_fail "the terminal received the raw bytes $(printf '%q' "$seq")"
    fi
done
iconv -f UTF-8 -t UTF-8 "$log" >/dev/null 2>&1 || e2e_fail "the terminal received bytes that are not UTF-8"
[[ "$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{pane_title}')" == "$title" ]] ||
    e2e_fail "the window title changed"
echo "PASS"
