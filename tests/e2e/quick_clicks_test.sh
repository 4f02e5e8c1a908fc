#!/usr/bin/env bash
# Clicks whose press and release reach the program in one write, as a
# touchpad tap or a slow link delivers them: a tap on a file copies its name
# into the name box, two taps on a file load it, a tap in the long name box
# puts the caret there (Backspace then deletes the character before it), and
# a double click sent in one burst loads a file.
# The saved file must hold exactly the expected bytes.
set -euo pipefail
velkaro="$1"
gen="$2"
here="$(cd "$(dirname "$0")" && pwd)"
source "$here/lib.sh"
source "$here/bytes.sh"

e2e_workdir taps
"$gen" overlay 1.0 A.OVL --seed 3 >/dev/null
"$gen" overlay 1.2 XW12.OVL --seed 9 >/dev/null
cp XW12.OVL expected.ovl
record=181077   # the X-Wing, current after loading

# Row and column (from 0) of the first cell of TEXT on the screen.
cell_of() {
    local LC_ALL=C.UTF-8   # ${#before} counts characters, not bytes
    local line row=0 before
    while IFS= read -r line; do
        if [[ "$line" == *"$1"* ]]; then
            before="${line%%"$1"*}"
            echo "$row ${#before}"
            return 0
        fi
        row=$((row + 1))
    done < <(e2e_screen)
    e2e_fail "not on screen: '$1'"
}

# Bytes of a button 1 press and its release at (ROW, COL), in the encoding
# the program asked the terminal for.
click_bytes() {
    local row="$1" col="$2"
    if [[ "$(e2e_tmux display-message -p -t "$E2E_TARGET" '#{mouse_sgr_flag}')" == 1 ]]; then
        printf '\033[<0;%d;%dM\033[<0;%d;%dm' $((col + 1)) $((row + 1)) $((col + 1)) $((row + 1)) |
            od -An -tx1
    else
        echo "1b 5b 4d 20 $(printf '%02x %02x' $((33 + col)) $((33 + row)))" \
            "1b 5b 4d 23 $(printf '%02x %02x' $((33 + col)) $((33 + row)))"
    fi
}

# A click at (ROW, COL) written to the terminal at once.
tap() {
    # shellcheck disable=SC2046  # one argument per byte
    e2e_tmux send-keys -t "$E2E_TARGET" -H $(click_bytes "$1" "$2")
}

# A double click at (ROW, COL): both clicks in one write.
burst_double_click() {
    local once
    once="$(click_bytes "$1" "$2")"
    # shellcheck disable=SC2086  # one argument per byte
    e2e_tmux send-keys -t "$E2E_TARGET" -H $once $once
}

# The name box of the Open dialog shows TEXT.
box_shows() { [[ "$(e2e_row "$box_row")" == *[│║]"$1 "* ]]; }

e2e_start_editor "$velkaro"
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
read -r box_row _ < <(cell_of " Filename:")
box_row=$((box_row + 2))

# One tap: the file's name goes into the box, nothing loads.
read -r a_row a_col < <(cell_of "A.OVL")
tap "$a_row" $((a_col + 1))
_e2e_poll "$E2E_TIMEOUT" box_shows "A.OVL" || e2e_fail "a tap on A.OVL did not select it"
sleep 0.5
e2e_wait_for "Open File..."

# Two taps on XW12.OVL load it. The second must come within the double-click
# time; when this machine is too slow for that, the attempt is made again.
read -r x_row x_col < <(cell_of "XW12.OVL")
loaded=""
for attempt in 1 2 3; do
    start=$(_e2e_now_ms)
    tap "$x_row" $((x_col + 2))
    _e2e_poll "$E2E_TIMEOUT" box_shows "XW12.OVL" || e2e_fail "a tap on XW12.OVL did not select it"
    tap "$x_row" $((x_col + 2))
    gap=$(($(_e2e_now_ms) - start))
    if _e2e_poll 3 _e2e_screen_has "V1.2 (B-Wing)"; then
        loaded=1
        break
    fi
    ((gap > 300)) || e2e_fail "two taps ${gap} ms apart did not load the file"
    echo "attempt $attempt: taps $gap ms apart, too slow for a double click" >&2
    tap "$a_row" $((a_col + 1))
    _e2e_poll "$E2E_TIMEOUT" box_shows "A.OVL" || e2e_fail "a tap on A.OVL did not select it"
    sleep 0.5
done
[[ -n "$loaded" ]] || e2e_fail "two taps never loaded the file"
e2e_wait_gone "Open File..."
e2e_wait_for "XW12.OVL"

# A tap in the long name box before "Starfighter": focus and caret go there.
read -r n_row n_col < <(cell_of "X-Wing Starfighter")
tap "$n_row" $((n_col + 7))
e2e_keys BSpace
e2e_wait_for "X-WingStarfighter"
e2e_save_yes

# The blank at byte 6 of the name is gone; the rest moved up, NUL at the end.
dd if=expected.ovl of=expected.tail bs=1 skip=$((record + 10 + 7)) count=17 status=none
dd if=expected.tail of=expected.ovl bs=1 seek=$((record + 10 + 6)) conv=notrunc status=none
put_hex expected.ovl $((record + 10 + 23)) "00"
rm -f expected.tail
expect_same_bytes XW12.OVL expected.ovl

# A double click whose press, release, press and release come in one write
# loads the file as two clicks in the double-click time do.
e2e_keys M-f
e2e_wait_for "Open..."
e2e_type "o"
e2e_wait_for "Open File..."
read -r a_row a_col < <(cell_of "A.OVL")
burst_double_click "$a_row" $((a_col + 1))
e2e_wait_for "V1.0 (Original)"
e2e_wait_gone "Open File..."
e2e_wait_for "Open File: A.OVL"

e2e_exit_yes
echo "PASS"
