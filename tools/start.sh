#!/usr/bin/env bash
# Installs what building and running need (the run set of tools/setup.sh),
# builds the program and qolt-info (tests, benchmarks and test tools are left
# to tools/test.sh), and starts Qolt with the font files given.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh" qolt qolt-info
exec "$top/build/app/qolt" "$@"
