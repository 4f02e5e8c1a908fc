#!/usr/bin/env bash
# Usage: scripts/package-windows.sh [build-dir]
# Cross-builds velkaro.exe (scripts/build-windows.sh; default directory
# build-windows) and makes the release archive of it with CPack:
#   <build-dir>/packages/velkaro-VERSION-windows-x86_64.zip
# holding velkaro.exe, README.md and LICENSE in one folder; prints its path.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build-windows}
[[ $dir == /* ]] || dir=$PWD/$dir

bash "$root/scripts/build-windows.sh" "$dir" >/dev/null
rm -rf "$dir/packages"
(cd "$dir" && cpack --config CPackConfig.cmake >/dev/null)
ls -1 "$dir"/packages/velkaro-*-windows-x86_64.zip
