#!/usr/bin/env bash
# Installs what is missing, builds, runs every test, then fuzzes the font
# reader for a bounded time (QOLT_FUZZ_SECONDS, 60 by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
ctest --test-dir "$top/build" --output-on-failure -j"$(nproc)"
"$top/fuzz/run.sh" "${QOLT_FUZZ_SECONDS:-60}"
