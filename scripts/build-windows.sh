#!/usr/bin/env bash
# Usage: scripts/build-windows.sh [build-dir] [extra cmake arguments...]
# Cross-builds velkaro.exe for 64-bit Windows with Debian's mingw-w64 (default
# directory: build-windows), and the unit test programs beside it. The
# program is one file linked statically: it runs on Windows 10 or 11 with
# nothing installed. `bash scripts/deps.sh windows` installs the compiler
# and wine, which runs the tests here.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build-windows}
[[ $dir == /* ]] || dir=$PWD/$dir
shift $(($# > 0 ? 1 : 0))

bash "$root/scripts/build.sh" "$dir" \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_BUILD_TYPE=Release "$@"
