#!/usr/bin/env bash
# Usage: scripts/bench.sh [build-dir] [rounds]
# Builds Release (default build dir: build-bench at the top of the source tree),
# then measures in one go and prints the figures, each beside its floor:
# - in-process (Google Benchmark, medians of 5 repetitions): load of a "1.2"
#   file, Save in place, Save As, one frame drawn into cells, the terminal side
#   of one keystroke, the rack picture drawn and encoded;
# - the whole program in an 80x25 pseudo-terminal (medians of ROUNDS rounds,
#   default 7), beside a minimal ncursesw program that shows the same screens:
#   time to the first complete frame, its bytes, bytes and latency of a Down in
#   the ship list, a Tab and a typed character, peak memory with a file loaded;
#   and the first frame on a terminal that never answers the program's
#   question about pictures, beside the same on one that answers;
# - instruction counts of both under valgrind's callgrind, where installed.
# Nothing here is a test: the figures vary with the machine (byte and
# instruction counts do not).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build-bench}
[[ $dir == /* ]] || dir=$PWD/$dir
rounds=${2:-7}

bash "$root/scripts/deps.sh"
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DVELKARO_TESTS=OFF -DVELKARO_BENCH=ON >/dev/null
if ! grep -q '^benchmark_DIR:PATH=/' "$dir/CMakeCache.txt"; then
    echo "bench.sh: Google Benchmark not found; install libbenchmark-dev" >&2
    exit 1
fi
cmake --build "$dir" --target bench -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

bin=$dir/bench
scratch=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-bench.XXXXXX")
trap 'rm -rf -- "$scratch"' EXIT
mkdir "$scratch/work"

model=$(grep -m1 'model name' /proc/cpuinfo 2>/dev/null | cut -d: -f2- | sed 's/^ *//')
echo "Velkaro figures, $(date -u '+%Y-%m-%d'), $(nproc) CPUs: ${model:-unknown CPU}"

# ratio A B: A/B with two decimals.
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else printf "-" }'; }
# row FIGURE VALUE FLOOR UNIT [TARGET]
row() {
    local r="" mark=""
    if [[ -n "$3" ]]; then r=$(ratio "$2" "$3"); fi
    if [[ -n "${5:-}" && "$r" != "-" && -n "$r" ]]; then
        mark=$(awk -v r="$r" -v t="$5" 'BEGIN { print (r <= t) ? "ok" : "MISSES" }')
    fi
    printf '  %-42s %12s %12s %7s %8s  %s\n' "$1" "$2 $4" "${3:+$3 $4}" "$r" "${5:+<= $5}" "$mark"
}
header() { printf '  %-42s %12s %12s %7s %8s\n' "figure" "velkaro" "floor" "ratio" "target"; }

# --- In-process ---------------------------------------------------------------
json=$scratch/inprocess.json
"$bin/velkaro-bench" --benchmark_repetitions=5 --benchmark_report_aggregates_only=true \
    --benchmark_out="$json" --benchmark_out_format=json >"$scratch/inprocess.txt" 2>&1 || {
    cat "$scratch/inprocess.txt" >&2
    exit 1
}
# value NAME [FIELD]: the median of a benchmark (real time, or a counter).
# The report has one "key": value pair a line.
value() {
    awk -v name="\"$1_median\"," -v field="\"${2:-real_time}\":" '
        $1 == "\"name\":" { mine = ($2 == name) }
        mine && $1 == field { sub(/,$/, "", $2); printf "%.4g", $2; exit }' "$json"
}
echo
echo "In-process (medians of 5 repetitions; times in microseconds or milliseconds)"
header
row "load of a 1.2 file" "$(value load_1.2)" "$(value floor_pread_23_records)" us 2
row "Save in place, one craft changed" "$(value save_in_place)" \
    "$(value floor_write_new_file_rename)" us 2
row "  the same without fsync" "$(value save_in_place_without_fsync)" \
    "$(value floor_write_new_file_rename_without_fsync)" us
row "Save in place, every craft changed" "$(value save_in_place_every_craft_changed)" \
    "$(value floor_write_new_file_rename)" us
row "  the same without fsync" "$(value save_in_place_every_craft_changed_without_fsync)" \
    "$(value floor_write_new_file_rename_without_fsync)" us
row "Save As" "$(value save_as)" "$(value floor_copy_pwrite_23_records_rename)" us
row "one full frame drawn into cells" "$(value frame_into_cells)" "" us
row "one keystroke on the terminal (Down/Up)" "$(value keystroke_frame_on_terminal)" "" us
row "  its bytes" "$(value keystroke_frame_on_terminal bytes_per_frame)" "" B
row "rack picture drawn and sixel-encoded" "$(value rack_picture_draw_and_sixel)" \
    "$(value floor_libsixel_encode)" ms 1.2
row "rack picture drawn into half-block cells" "$(value rack_picture_draw_into_cells)" "" ms

# --- Whole program ----------------------------------------------------------
work=$scratch/work
frames=$scratch/frames.bin
"$dir/velkaro-gen" overlay 1.2 "$work/XW12.OVL" --seed 1 >/dev/null
(cd "$work" && "$bin/velkaro-bench-frames" "$frames")
velkaro_cmd=("$dir/velkaro")
ref_cmd=("$bin/velkaro-ncurses-ref" "$frames")

# drive KIND OUT [DRIVER ARGS...] -- COMMAND...: the driver's figures into OUT.
drive() {
    local keys="$1" out="$2"
    shift 2
    (cd "$work" && "$bin/velkaro-ptydrive" --keys "$keys" "$@") >"$out"
}
# Rounds alternate between the two, so that a change in the machine's load
# falls on both alike.
for ((r = 0; r < rounds; r++)); do
    drive velkaro "$scratch/v.$r" --rounds 1 -- "${velkaro_cmd[@]}"
    drive velkaro "$scratch/s.$r" --rounds 1 --phases "" --silent yes -- "${velkaro_cmd[@]}"
    drive reference "$scratch/r.$r" --rounds 1 -- "${ref_cmd[@]}"
done
# get v|r KEY: the median over the rounds.
get() {
    awk -v k="$2" '$1 == k { print $2 }' "$scratch/$1".* | sort -n |
        awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'
}
ms() { awk -v us="$1" 'BEGIN { printf "%.2f", us / 1000 }'; }
echo
echo "Whole program in an 80x25 pseudo-terminal (medians of $rounds rounds)"
header
row "time to the first complete frame" "$(ms "$(get v first_frame_us)")" \
    "$(ms "$(get r first_frame_us)")" ms 1.2
row "bytes of the first frame" "$(get v first_frame_bytes)" \
    "$(get r first_frame_bytes)" B 1.3
# Its floor: the first frame on a terminal that answers.
row "first frame, terminal that never answers" "$(ms "$(get s first_frame_us)")" \
    "$(ms "$(get v first_frame_us)")" ms 1.2
for phase in down focus char; do
    case $phase in
        down) what="Down in the ship list" target=1.5 ;;
        focus) what="Tab to the next control" target=1.5 ;;
        char) what="one typed character" target="" ;;
    esac
    row "$what: bytes" "$(get v "step_${phase}_bytes")" \
        "$(get r "step_${phase}_bytes")" B "$target"
    row "$what: latency" "$(ms "$(get v "step_${phase}_us")")" \
        "$(ms "$(get r "step_${phase}_us")")" ms
done
row "peak memory with a file loaded" "$(get v peak_rss_kb)" \
    "$(get r peak_rss_kb)" kB 1.2
for who in v r; do
    varied=$(awk '$1 ~ /bytes$/' "$scratch/$who".* | sort -u | awk '{ print $1 }' | uniq -d)
    if [[ -n "$varied" ]]; then echo "  note: varied between rounds ($who): ${varied//$'\n'/ }"; fi
done

# --- Command line -------------------------------------------------------------
# Whole processes, beside `velkaro --version`, which starts and ends the same
# program doing nothing. apply writes a patch of every craft each run: the
# runs alternate between a patch and its reverse.
cli=$scratch/cli
mkdir "$cli"
"$dir/velkaro-gen" overlay 1.2 "$cli/A.OVL" --seed 1 >/dev/null
"$dir/velkaro-gen" overlay 1.2 "$cli/B.OVL" --seed 2 >/dev/null
cp "$cli/A.OVL" "$cli/W.OVL"
"$dir/velkaro" diff --patch "$cli/A.OVL" "$cli/B.OVL" >"$cli/forth.toml" || true
"$dir/velkaro" diff --patch "$cli/B.OVL" "$cli/A.OVL" >"$cli/back.toml" || true
# per_run N COMMAND...: microseconds a run, over N runs.
per_run() {
    local n=$1 start end i
    shift
    start=$(date +%s%N)
    for ((i = 0; i < n; i++)); do "$@" >/dev/null || true; done
    end=$(date +%s%N)
    echo $(((end - start) / n / 1000))
}
apply_both() {
    "$dir/velkaro" apply "$cli/W.OVL" "$cli/forth.toml" && "$dir/velkaro" apply "$cli/W.OVL" "$cli/back.toml"
}
for ((r = 0; r < rounds; r++)); do
    {
        echo "version $(per_run 50 "$dir/velkaro" --version)"
        echo "dump $(per_run 50 "$dir/velkaro" dump "$cli/A.OVL")"
        echo "diff $(per_run 50 "$dir/velkaro" diff "$cli/A.OVL" "$cli/B.OVL")"
        echo "apply $(($(per_run 25 apply_both) / 2))"
        echo "dry_run $(per_run 50 "$dir/velkaro" apply --dry-run "$cli/W.OVL" "$cli/forth.toml")"
    } >"$scratch/c.$r"
done
echo
echo "Command line, whole processes (medians of $rounds rounds of 50 runs)"
header
row "velkaro --version" "$(ms "$(get c version)")" "" ms
row "dump of a 1.2 file" "$(ms "$(get c dump)")" "$(ms "$(get c version)")" ms 1.5
row "diff of two 1.2 files" "$(ms "$(get c diff)")" "$(ms "$(get c version)")" ms 1.5
row "apply of a patch of every craft" "$(ms "$(get c apply)")" "$(ms "$(get c version)")" ms 1.5
# A safe write of the file is the same new file, flushed and renamed, as the
# in-process floor of Save: its time is the disk's, whatever the program.
write_floor=$(value floor_write_new_file_rename)
row "  floor: --version and that safe write" "$(ms "$(get c apply)")" \
    "$(awk -v v="$(get c version)" -v w="$write_floor" 'BEGIN { printf "%.2f", (v + w) / 1000 }')" ms 1.5
row "  the same with --dry-run (writes nothing)" "$(ms "$(get c dry_run)")" "$(ms "$(get c version)")" ms 1.5

# --- Instructions -------------------------------------------------------------
if ! command -v valgrind >/dev/null 2>&1; then
    echo
    echo "Instruction counts need valgrind (apt-get install valgrind); skipped."
    exit 0
fi
# instructions KIND PHASES COMMAND...: callgrind's total for start, PHASES, quit.
instructions() {
    local keys="$1" phases="$2" out
    shift 2
    out=$(mktemp "$scratch/cg.XXXXXX")
    drive "$keys" /dev/null --rounds 1 --quiet-ms 1500 --phases "$phases" -- \
        valgrind --tool=callgrind --callgrind-out-file="$out" "$@" 2>/dev/null
    awk '$1 == "summary:" { print $2 }' "$out"
}
declare -A ir
for kind in velkaro reference; do
    if [[ $kind == velkaro ]]; then cmd=("${velkaro_cmd[@]}"); else cmd=("${ref_cmd[@]}"); fi
    for phases in "" load load,down load,focus load,unhandled load,dialog load,dialog,char; do
        ir[$kind:$phases]=$(instructions "$kind" "$phases" "${cmd[@]}")
    done
done
# per KIND FROM TO: instructions per key of the ten keys between two runs.
per() { echo $(((${ir[$1:$3]} - ${ir[$1:$2]}) / 10)); }
echo
echo "Instructions (valgrind --tool=callgrind; the same from run to run)"
header
row "start, first frame, quit" "${ir[velkaro:]}" "${ir[reference:]}" "" 1.2
row "per Down in the ship list" "$(per velkaro load load,down)" \
    "$(per reference load load,down)" "" 1.2
row "per Tab" "$(per velkaro load load,focus)" "$(per reference load load,focus)" "" 1.2
row "per unhandled key (F12 in the ship list)" "$(per velkaro load load,unhandled)" \
    "$(per reference load load,unhandled)" "" 1.05
row "per typed character" "$(per velkaro load,dialog load,dialog,char)" \
    "$(per reference load,dialog load,dialog,char)" "" 1.2

# The command line beside `velkaro --version`; apply writes its patch into a
# fresh copy of the file.
cli_instructions() {
    local out
    out=$(mktemp "$scratch/cg.XXXXXX")
    valgrind --tool=callgrind --callgrind-out-file="$out" "$@" >/dev/null 2>&1 || true
    awk '$1 == "summary:" { print $2 }' "$out"
}
cp "$cli/A.OVL" "$cli/W.OVL"
ir_version=$(cli_instructions "$dir/velkaro" --version)
row "velkaro --version" "$ir_version" "" ""
row "dump of a 1.2 file" "$(cli_instructions "$dir/velkaro" dump "$cli/A.OVL")" "$ir_version" "" 1.5
row "diff of two 1.2 files" "$(cli_instructions "$dir/velkaro" diff "$cli/A.OVL" "$cli/B.OVL")" \
    "$ir_version" "" 1.5
row "apply of a patch of every craft" \
    "$(cli_instructions "$dir/velkaro" apply "$cli/W.OVL" "$cli/forth.toml")" "$ir_version" "" 1.5
