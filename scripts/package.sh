#!/usr/bin/env bash
# Usage: scripts/package.sh [build-dir]
# Builds Release for /usr (default build dir: build-package at the top of the
# source tree) with the distribution's hardening flags where dpkg-buildflags
# has them, and makes the packages of the install tree with CPack:
#   <build-dir>/packages/velkaro_VERSION_ARCH.deb
#   <build-dir>/packages/velkaro-VERSION-SYSTEM-CPU.tar.gz (relocatable)
# and prints their paths.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
dir=${1:-$root/build-package}
[[ $dir == /* ]] || dir=$PWD/$dir

bash "$root/scripts/deps.sh" package

flags=()
if command -v dpkg-buildflags >/dev/null 2>&1; then
    export DEB_BUILD_MAINT_OPTIONS=${DEB_BUILD_MAINT_OPTIONS:-hardening=+all}
    ldflags=$(dpkg-buildflags --get LDFLAGS)
    flags=("-DCMAKE_CXX_FLAGS=$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
        "-DCMAKE_EXE_LINKER_FLAGS=$ldflags" "-DCMAKE_MODULE_LINKER_FLAGS=$ldflags")
fi
cmake -S "$root" -B "$dir" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
    -DVELKARO_TESTS=OFF -DVELKARO_BENCH=OFF ${flags[@]+"${flags[@]}"} >/dev/null
cmake --build "$dir" -j "$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)"
rm -rf "$dir/packages"
(cd "$dir" && cpack --config CPackConfig.cmake >/dev/null)
ls -1 "$dir"/packages/*.deb "$dir"/packages/*.tar.gz
