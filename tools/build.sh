#!/usr/bin/env bash
# Configures and builds Qolt into build/: every target, after tools/setup.sh
# has installed the test set, or only the targets named (tools/build.sh qolt
# qolt-info), after it has installed the run set.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
if [ $# -gt 0 ]; then
    "$top/tools/setup.sh" run
else
    "$top/tools/setup.sh" test
fi
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for t in "$@"; do
    targets+=(--target "$t")
done
cmake --build "$top/build" -j"$(nproc)" "${targets[@]}"
