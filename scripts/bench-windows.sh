#!/usr/bin/env bash
# Usage: scripts/bench-windows.sh [runs]
# Figures for the Windows build under wine beside the Linux build of the same
# sources, both in an 80x25 tmux pane: the time from start to the first
# complete frame, and the time per key (200 Downs and Ups in the ship list,
# less the time of the marker that shows they were all taken). Figures, not
# tests: they are recorded so that a change that slows the Windows build is
# seen. Medians of `runs` (default 5). Builds what is missing first.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
runs=${1:-5}
bash "$root/scripts/build.sh" "$root/build" >/dev/null
bash "$root/scripts/build-windows.sh" "$root/build-windows" >/dev/null

work=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-bench-windows.XXXXXX")
WINEPREFIX=$work/wine
export WINEPREFIX WINEDEBUG=-all
socket="velkaro-bench-windows-$$"
tm() { env -u TMUX tmux -L "$socket" -f /dev/null "$@"; }
trap 'tm kill-server >/dev/null 2>&1 || true; wineserver -k >/dev/null 2>&1 || true; rm -rf -- "$work"' EXIT
"$root/build/velkaro-gen" overlay 1.2 "$work/XW12.OVL" --seed 5 >/dev/null
wineboot --init >/dev/null 2>&1 || true
wine "$root/build-windows/velkaro.exe" --version >/dev/null

now_us() { echo "${EPOCHREALTIME/[.,]/}"; }
# Waits until TEXT is on the pane; polls every millisecond.
wait_for() {
    local deadline=$(($(now_us) + 60000000))
    until [[ "$(tm capture-pane -p -t bench)" == *"$1"* ]]; do
        (($(now_us) < deadline)) || { echo "bench-windows: '$1' did not show" >&2; exit 1; }
        sleep 0.001
    done
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One run: start to first frame (µs), then the time of 200 keys and a
# marker, less that of the marker alone (µs a key).
run_once() {
    local t0 t1 keys=() i
    t0=$(now_us)
    tm new-session -d -x 80 -y 25 -s bench "cd '$work' && exec $*"
    wait_for "F10 Menu"
    t1=$(now_us)
    echo "start $((t1 - t0))"
    tm send-keys -t bench M-f && wait_for "Open..."
    tm send-keys -t bench o && wait_for "Open File..."
    tm send-keys -t bench -l xw12.ovl && tm send-keys -t bench Enter && wait_for "V1.2"
    marker() {
        local from
        from=$(now_us)
        tm send-keys -t bench "$@" M-f
        wait_for "Open..."
        echo $(($(now_us) - from))
        tm send-keys -t bench Escape
        sleep 0.2
    }
    for ((i = 0; i < 100; i++)); do keys+=(Down Up); done
    local alone with
    alone=$(marker)
    with=$(marker "${keys[@]}")
    echo "key $(((with - alone) / 200))"
    tm kill-server >/dev/null 2>&1 || true
    sleep 0.2
}

declare -A figures=()
for build in linux windows; do
    if [[ $build == linux ]]; then cmd="'$root/build/velkaro'"; else cmd="wine '$root/build-windows/velkaro.exe'"; fi
    starts=() keys=()
    for ((r = 0; r < runs; r++)); do
        while read -r what value; do
            if [[ $what == start ]]; then starts+=("$value"); else keys+=("$value"); fi
        done < <(run_once "$cmd")
    done
    figures[$build-start]=$(printf '%s\n' "${starts[@]}" | median)
    figures[$build-key]=$(printf '%s\n' "${keys[@]}" | median)
done

ms() { awk -v us="$1" 'BEGIN { printf (us < 10000 ? "%.0f µs" : "%.1f ms"), (us < 10000 ? us : us / 1000) }'; }
echo "| figure (medians of $runs, through tmux) | velkaro.exe under wine | Linux build | ratio |"
echo "|---|---|---|---|"
for f in start key; do
    label="start to the first complete frame"
    [[ $f == key ]] && label="time per key (Down/Up in the ship list)"
    echo "| $label | $(ms "${figures[windows-$f]}") | $(ms "${figures[linux-$f]}") |" \
        "$(awk -v a="${figures[windows-$f]}" -v b="${figures[linux-$f]}" 'BEGIN { printf "%.2f", (b > 0 ? a / b : 0) }') |"
done
