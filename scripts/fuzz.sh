#!/usr/bin/env bash
# Usage: scripts/fuzz.sh [seconds per target] [target...]
# Builds the libFuzzer targets with clang under AddressSanitizer and
# UndefinedBehaviorSanitizer into build-fuzz and runs each for a fixed time
# (default 20 s; all targets unless some are named). Fails on the first crash,
# leak, sanitizer report or broken invariant; the input that caused it is left
# in build-fuzz/fuzz/crashes/<target>/ and can be replayed with
#   build-fuzz/fuzz/<target> build-fuzz/fuzz/crashes/<target>/<file>
# New inputs found are kept in build-fuzz/fuzz/corpus/<target>/, so a later run
# starts where this one stopped. A long run: scripts/fuzz.sh 3600
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

seconds=${1:-20}
shift $(($# > 0 ? 1 : 0))
if ! [[ $seconds =~ ^[0-9]+$ ]] || ((seconds == 0)); then
    echo "fuzz.sh: seconds must be a positive whole number, not '$seconds'" >&2
    exit 2
fi

bash scripts/deps.sh

dir=$root/build-fuzz
if [[ ! -f $dir/CMakeCache.txt ]] || [[ ! -f $dir/Makefile && ! -f $dir/build.ninja ]]; then
    CXX=clang++ cmake -S "$root" -B "$dir" -DVELKARO_FUZZ=ON
else
    cmake "$dir" -DVELKARO_FUZZ=ON >/dev/null
fi
jobs=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
cmake --build "$dir" -j "$jobs" --target fuzz

fuzz=$dir/fuzz
targets=("$@")
if ((${#targets[@]} == 0)); then
    for exe in "$fuzz"/*_fuzz; do targets+=("$(basename "$exe")"); done
fi
if ((${#targets[@]} == 0)) || [[ ! -x $fuzz/${targets[0]} ]]; then
    echo "fuzz.sh: no fuzz targets in $fuzz (is the compiler clang?)" >&2
    exit 1
fi

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

for target in "${targets[@]}"; do
    exe=$fuzz/$target
    [[ -x $exe ]] || { echo "fuzz.sh: no target $target" >&2; exit 2; }
    corpus=$fuzz/corpus/$target
    crashes=$fuzz/crashes/$target
    mkdir -p "$corpus" "$crashes"
    echo "fuzz.sh: $target for ${seconds}s"
    log=$fuzz/$target.log
    if ! "$exe" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=4096 -print_final_stats=1 \
        -artifact_prefix="$crashes/" "$corpus" "$fuzz/seeds/$target" >"$log" 2>&1; then
        tail -n 60 "$log" >&2
        echo "fuzz.sh: $target failed; the input is in $crashes/ (full log: $log)" >&2
        exit 1
    fi
    grep -E '^stat::(number_of_executed_units|average_exec_per_sec)' "$log" | sed "s/^/  /"
done
echo "fuzz.sh: no crashes"
