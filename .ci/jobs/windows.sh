#!/usr/bin/env bash
# The Windows build: velkaro.exe and its unit tests cross-built with
# mingw-w64 and run under wine (a fresh prefix, wine's own messages off), the
# editor in a tmux pane end to end, and the command line against the Linux
# build's on every release.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."

# The Linux build generates the files and is the command line's reference;
# .ci/run has built it already.
bash scripts/build.sh build
bash scripts/build-windows.sh build-windows

WINEPREFIX=$(mktemp -d "${TMPDIR:-/tmp}/velkaro-wine.XXXXXX")
export WINEPREFIX WINEDEBUG=-all
trap 'wineserver -k >/dev/null 2>&1 || true; rm -rf -- "$WINEPREFIX"' EXIT
# The prefix is made once, before the tests time anything.
wineboot --init >/dev/null 2>&1 || true
wineserver -w

ctest --test-dir build-windows --output-on-failure
bash tests/win32/e2e/linux_tests_under_wine.sh build-windows/velkaro.exe build/velkaro-gen
bash tests/win32/e2e/command_line_agrees_test.sh build-windows/velkaro.exe build/velkaro-gen build/velkaro
# The release archive by its documented command: the three files, and the
# program in it runs.
zip=$(bash scripts/package-windows.sh build-windows)
listing=$(cmake -E tar tf "$zip" | sort | tr '\n' ' ')
top=$(basename "$zip" .zip)
[[ $listing == "$top/LICENSE $top/README.md $top/velkaro.exe " ]] || {
    echo "windows: the archive holds $listing" >&2
    exit 1
}
unpacked=$(mktemp -d)
(cd "$unpacked" && cmake -E tar xf "$zip")
wine "$unpacked/$top/velkaro.exe" --version | grep -q "^velkaro " || {
    echo "windows: the archive's velkaro.exe does not run" >&2
    exit 1
}
rm -rf -- "$unpacked"
echo "windows: velkaro.exe built, its tests pass under wine; $(basename "$zip") made"
