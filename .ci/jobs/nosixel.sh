#!/usr/bin/env bash
# The build without libsixel (pictures in cells on every terminal), and every
# test there. libsixel is installed on this machine: nothing of it may be in
# the program.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
bash scripts/build.sh build-nosixel -DVELKARO_SIXEL=OFF
if { nm build-nosixel/velkaro; ldd build-nosixel/velkaro; } | grep -E ' sixel_|libsixel'; then
    echo "nosixel: the program built with VELKARO_SIXEL=OFF has libsixel in it" >&2
    exit 1
fi
ctest --test-dir build-nosixel --output-on-failure -j "$(nproc)"
