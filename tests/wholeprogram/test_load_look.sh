# A drop of many files onto the window: while the progress dialog shows, the
# main window's menu bar and style bar look exactly as they did before the
# drop (a window that refuses input during a load is not greyed), and the
# window looks the same again once the load is over.
source "$(dirname "$0")/lib.sh"
[ -x "$DRAG_SOURCE" ] || { echo "SKIP: no drag source given"; exit 77; }
start_x
copy_fonts
FONT=$ROOT/fonts/DejaVuSans.ttf
[ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }
# Enough files (links to one) that the load lasts long enough to be seen.
mkdir -p "$ROOT/drop"
FILES=()
for i in $(seq 5000); do
    ln "$FONT" "$ROOT/drop/f$i.ttf"
    FILES+=("$ROOT/drop/f$i.ttf")
done
mkdir -p "$(dirname "$PROFILE")"
printf '[Settings]\nPreferences=1\n' >"$PROFILE"
start_qolt
W=$(wait_window Qolt) || fail "no window called Qolt"
TOP=$(wait_view_top_not "$W" 2 "") || fail "no view below the bar"
sleep 0.5
"$GRAB" "$ROOT/chrome.png" "$W" 0 0 480 "$TOP"

# Drops the files; true once the look was taken while the progress dialog
# showed, before and after the grab.
OUT=$ROOT/drag.out
SOURCE_PID=
seen() { grep -q "^$1\\b" "$OUT"; }
drop_and_look() {
    [ -z "$SOURCE_PID" ] || { kill "$SOURCE_PID" 2>/dev/null || true; wait "$SOURCE_PID" 2>/dev/null || true; }
    "$DRAG_SOURCE" drag 700 150 "${FILES[@]}" >"$OUT" 2>&1 &
    SOURCE_PID=$!
    for _ in $(seq 100); do seen ready && break; sleep 0.1; done
    seen ready || fail "the drag source does not show its window: $(cat "$OUT")"
    read -r x y w h < <(geometry_of "$W")
    xdotool mousemove --sync 760 180 mousedown 1
    for _ in $(seq 100); do seen dragging && break; sleep 0.1; done
    drag_over_and_drop "$x" "$y" "$w" "$h" "$OUT"
    xdotool mousemove 1000 700
    local progress
    progress=$(wait_other "$W" '^Reading TTF files...$') || fail "no progress dialog: $(cat "$OUT")"
    "$GRAB" "$ROOT/chrome-during.png" "$W" 0 0 480 "$TOP"
    other_window "$W" '^Reading TTF files...$' | grep -qx "$progress"
}
# A busy machine may end a load before its look is taken: then once more.
TAKEN=
for _ in 1 2 3; do
    drop_and_look && { TAKEN=1; break; }
    sleep 1
done
[ -n "$TAKEN" ] || fail "every load ended before its look was taken: more files are needed"
cmp -s "$ROOT/chrome.png" "$ROOT/chrome-during.png" ||
    fail "the menu and style bar look different during the load (chrome-during.png)"
for _ in $(seq 300); do [ -z "$(other_window "$W" '^Reading TTF files...$')" ] && break; sleep 0.1; done
[ -z "$(other_window "$W" '^Reading TTF files...$')" ] || fail "the load did not end"
"$GRAB" "$ROOT/chrome-after.png" "$W" 0 0 480 "$TOP"
cmp -s "$ROOT/chrome.png" "$ROOT/chrome-after.png" || fail "the menu and style bar changed after the load"
kill "$SOURCE_PID" 2>/dev/null || true
wait "$SOURCE_PID" 2>/dev/null || true
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
echo PASS
