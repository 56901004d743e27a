#!/usr/bin/env bash
# Renders the application icon's PNGs in resources/icons/ from its drawings:
# 16 and 32 pixels from the drawings made for those sizes, the larger sizes
# from qolt.svg. Run it after changing a drawing, and commit the PNGs.
set -euo pipefail
dir=$(cd "$(dirname "$0")/../resources/icons" && pwd)
command -v rsvg-convert >/dev/null || { echo "rsvg-convert is missing (tools/setup.sh installs it)" >&2; exit 1; }
rsvg-convert "$dir/qolt-16.svg" -o "$dir/qolt-16.png"
rsvg-convert "$dir/qolt-32.svg" -o "$dir/qolt-32.png"
for size in 48 64 128 256; do
    rsvg-convert -w "$size" -h "$size" "$dir/qolt.svg" -o "$dir/qolt-$size.png"
done
