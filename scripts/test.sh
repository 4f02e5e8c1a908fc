#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (unit and end-to-end).
# Arguments are passed on to ctest, e.g. `scripts/test.sh -R ovl`.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/deps.sh
bash scripts/build.sh build

jobs=$(nproc 2>/dev/null || getconf _NPROCESSORS_ONLN 2>/dev/null || echo 2)
# The end-to-end tests share one tmux lock, so running in parallel is safe.
exec ctest --test-dir build --output-on-failure -j "$jobs" "$@"
