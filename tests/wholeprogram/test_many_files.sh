# End to end: 600 files on the command line (four real fonts, each under 150
# names). The window shows the first blocks; Page Down far into the set,
# where no block was measured for the first paint, shows lines of text; Page
# Up as far back shows the first blocks exactly as they were, so nothing
# moved while the widths of the other blocks came in; the mouse wheel
# scrolls down and back up.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
mkdir -p "$ROOT/many"
mapfile -t FOUND < <(ls "$ROOT/fonts"/*.ttf)
for i in $(seq -w 0 599); do
    f=${FOUND[$((10#$i % ${#FOUND[@]}))]}
    ln "$f" "$ROOT/many/$i-$(basename "$f")"
done

# Blocks of the family line and the sample line.
mkdir -p "$(dirname "$PROFILE")"
printf '[Settings]\nPreferences=17\n' >"$PROFILE"
start_qolt "$ROOT"/many/*.ttf
W=$(wait_window Qolt) || fail "no window called Qolt"

# The view's top, in a column left of every text.
TOP=$(wait_view_top_not "$W" 4 "") || fail "no view in the window"
grab_view_settled "$W" "$ROOT/first.png" "$TOP"

# Forty pages down: some 200 blocks further on.
for _ in $(seq 40); do send_keys "$W" Next; done
wait_view_changed "$W" "$ROOT/first.png" "$TOP" || fail "Page Down did not scroll"
grab_view_settled "$W" "$ROOT/deep.png" "$TOP"
LINES=$("$DRAG_SOURCE" lines "$W" 2>/dev/null) || fail "no lines counted: $LINES"
[ "${LINES%% *}" -ge 2 ] || fail "far down the view shows ${LINES%% *} lines of text"

for _ in $(seq 40); do send_keys "$W" Prior; done
wait_view_changed "$W" "$ROOT/deep.png" "$TOP" || fail "Page Up did not scroll"
grab_view_settled "$W" "$ROOT/back.png" "$TOP"
cmp -s "$ROOT/first.png" "$ROOT/back.png" || fail "the first blocks moved"

# The mouse wheel scrolls too: three notches down, and as many back up to the
# first blocks.
xdotool mousemove --window "$W" 200 $((TOP + 100)) click --repeat 3 5
wait_view_changed "$W" "$ROOT/first.png" "$TOP" || fail "the wheel did not scroll down"
grab_view_settled "$W" "$ROOT/wheel.png" "$TOP"
xdotool click --repeat 3 4
wait_view_changed "$W" "$ROOT/wheel.png" "$TOP" || fail "the wheel did not scroll up"
grab_view_settled "$W" "$ROOT/back.png" "$TOP"
cmp -s "$ROOT/first.png" "$ROOT/back.png" || fail "the wheel did not come back to the first blocks"
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
echo PASS
