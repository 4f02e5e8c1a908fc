#!/usr/bin/env bash
# Usage: scripts/build.sh [build-dir] [extra cmake arguments...]
# Configures the build directory (default: build at the top of the source tree) when it
# is new or when cmake arguments are given, then builds everything in parallel.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build}
[[ $dir == /* ]] || dir=$PWD/$dir
shift $(($# > 0 ? 1 : 0))

jobs=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)

# A directory whose first configure failed has a cache but no build system.
if (($# > 0)) || [[ ! -f $dir/CMakeCache.txt ]] ||
    [[ ! -f $dir/Makefile && ! -f $dir/build.ninja ]]; then
    cmake -S "$root" -B "$dir" "$@"
fi
cmake --build "$dir" -j "$jobs"
