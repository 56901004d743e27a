#!/usr/bin/env bash
# Installs what is missing, builds, and starts Qolt with the font files given.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/build.sh"
exec "$top/build/app/qolt" "$@"
