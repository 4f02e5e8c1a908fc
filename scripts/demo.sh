#!/usr/bin/env bash
# Installs what is missing, builds, and starts the editor in a demo folder of generated
# overlay and pilot files (./demo, made on the first run and kept after that).
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$root"

bash scripts/deps.sh
bash scripts/build.sh build

if [[ ! -d demo ]]; then
    # Built beside and renamed into place, so an interrupted run leaves no half folder.
    rm -rf demo.tmp
    mkdir demo.tmp
    build/velkaro-gen demo demo.tmp
    mv demo.tmp demo
fi

cd demo
exec ../build/velkaro
