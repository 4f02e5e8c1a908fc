#!/usr/bin/env bash
# The portable form of every system call (what macOS and the BSDs run: named
# temporaries, link and unlink for a rename that never replaces, the program
# found from argv[0], no mount table), forced on Linux, and every test there,
# the kill tests with them.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
bash scripts/build.sh build-portable -DVELKARO_PORTABLE_POSIX=ON
grep -q '^#define VELKARO_HAVE_O_TMPFILE 0$' build-portable/generated/platform_config.hpp ||
    { echo "portable: the build uses the Linux forms" >&2; exit 1; }
ctest --test-dir build-portable --output-on-failure -j "$(nproc)"
