#!/usr/bin/env bash
# The window's answer to the window manager while it draws the fonts that are
# hostile to drawing: for each file alone (with its own sample text) and for
# all of them at once (with the longest sample), the longest _NET_WM_PING
# left unanswered over SECONDS and the program's peak resident memory.
# Usage: bench/BenchDrawing.sh QOLT BUILD-DIR [SECONDS] [NAME...]
#   QOLT: the program to measure; BUILD-DIR: a build of this tree with its
#   tests (qolt-ping-stall, qolt-drawing-fonts, qolt-grab). NAMEs pick cases.
set -euo pipefail
QOLT=$(realpath "$1")
BUILD=$(realpath "$2")
SECONDS_EACH=${3:-12}
shift $(($# < 3 ? $# : 3))
here=$(dirname "$(realpath "$0")")
# shellcheck source=../tests/wholeprogram/lib.sh
source "$here/../tests/wholeprogram/lib.sh" "$QOLT" "$BUILD/tools/qolt-grab"
start_x
fonts=$ROOT/drawing
"$BUILD/tests/wholeprogram/qolt-drawing-fonts" "$fonts" >/dev/null

# One run: the profile's sample text from a file, then the program with the
# fonts on its command line, measured once its window shows.
measure() { # label sample-file fonts...
    local label=$1 sample=$2
    shift 2
    mkdir -p "$(dirname "$PROFILE")"
    { printf '[Settings]\nText='; cat "$sample"; printf '\n'; } >"$PROFILE"
    local t0 t1
    t0=$(date +%s%N)
    start_qolt "$@"
    local id
    id=$(wait_window "Qolt") || fail "$label: no window"
    t1=$(date +%s%N)
    local stall
    stall=$("$BUILD/tests/wholeprogram/qolt-ping-stall" "$id" "$SECONDS_EACH")
    local peak
    peak=$(awk '/VmHWM/ {print $2 / 1024}' "/proc/$QOLT_PID/status")
    printf '%-28s window after %6.0f ms, %s, peak %.0f MB\n' "$label" \
        "$(( (t1 - t0) / 1000000 ))" "$stall" "$peak"
    kill "$QOLT_PID"
    wait "$QOLT_PID" 2>/dev/null || true
    QOLT_PID=
}

cases=("$@")
[ ${#cases[@]} -gt 0 ] || mapfile -t cases < <(cd "$fonts" && ls ./*.ttf | sed 's|^\./||; s|\.ttf$||')
for name in "${cases[@]}"; do
    measure "$name" "$fonts/$name.txt" "$fonts/$name.ttf"
done
if [ $# -eq 0 ]; then
    measure "mixed text, DejaVu Sans" "$fonts/mixed-text.txt" \
        /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    measure "wide text, DejaVu Sans" "$fonts/wide-text.txt" \
        /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
    longest=$(wc -c "$fonts"/*.txt | sort -n | grep -v total | tail -1 | awk '{print $2}')
    measure "all together" "$longest" "$fonts"/*.ttf
    # The same without the file whose cost is the fallback lookups' alone.
    others=()
    for f in "$fonts"/*.ttf; do
        [ "$(basename "$f")" = copyright-private-use.ttf ] || others+=("$f")
    done
    measure "all but copyright-private-use" "$longest" "${others[@]}"
    measure "36 hostile files, mixed text" "$fonts/mixed-text.txt" "$fonts"/hostile/*.ttf
fi
