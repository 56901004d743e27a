#!/usr/bin/env bash
# Configures and builds Qolt into build/ (after the set-up of tools/setup.sh):
# every target, or only the targets named (tools/build.sh qolt qolt-info).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$top/build" -j"$(nproc)" "${targets[@]}"
