# qolt-bench-view run with one of the set-up's fonts to its first paint and
# to its end, its temporary folders made in a fresh folder of this script's:
# both runs leave it empty.
# Usage: leaves_no_home.sh QOLT-BENCH-VIEW
set -eu
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
[ -f "$font" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }
dir=$(mktemp -d /tmp/qolt-bench-home-XXXXXX)
trap 'rm -rf "$dir"' EXIT
for mode in --first-paint ""; do
    TMPDIR=$dir QT_QPA_PLATFORM=offscreen "$1" $mode "$font" >/dev/null 2>&1 || { echo "FAIL: the run $mode failed"; exit 1; }
    left=$(ls -A "$dir")
    [ -z "$left" ] || { echo "FAIL: the run $mode left $left"; exit 1; }
done
echo PASS
