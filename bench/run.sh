#!/usr/bin/env bash
# Builds and runs the reader benchmark; arguments go to qolt-bench-reader
# ([--seconds S] [FOLDER...], /usr/share/fonts by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/setup.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" -j"$(nproc)" --target qolt-bench-reader >/dev/null
exec "$top/build/bench/qolt-bench-reader" "$@"
