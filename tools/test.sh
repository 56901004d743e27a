#!/usr/bin/env bash
# Installs what is missing (the test set of tools/setup.sh), builds, checks
# the sources (tools/lint.sh: format, clang-tidy, layers), runs every test,
# then fuzzes the font reader and the drop path for a bounded time each
# (QOLT_FUZZ_SECONDS, 40 by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
"$top/tools/lint.sh"
ctest --test-dir "$top/build" --no-tests=error --output-on-failure -j"$(nproc)"
for target in reader drop; do
    "$top/fuzz/run.sh" "$target" "${QOLT_FUZZ_SECONDS:-40}"
done
