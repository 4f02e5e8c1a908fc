#!/usr/bin/env bash
# Every fuzz target for a short fixed time (clang, ASan and UBSan).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
bash scripts/fuzz.sh 20
