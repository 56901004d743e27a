# A relayout while the view is scrolled: 400 files on the command line, the
# one with the longest copyright line 20th, all others FreeMono. Scrolled
# right, a new sample text leaves the information lines of the first block
# exactly where they were once the view has settled. Scrolled down past the
# wide block and right, a right click right after the next text is drawn,
# right of the clicked block's own lines but inside its rectangle (which
# reaches as far as the widest line above it), opens the context menu.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
WIDE=$ROOT/fonts/DejaVuSans.ttf
NARROW=$ROOT/fonts/FreeMono.ttf
[ -f "$WIDE" ] && [ -f "$NARROW" ] || { echo "SKIP: DejaVu Sans or FreeMono is not installed"; exit 77; }
mkdir -p "$ROOT/set"
for i in $(seq -w 0 399); do
    if [ "$i" = 020 ]; then f=$WIDE; else f=$NARROW; fi
    ln "$f" "$ROOT/set/$i-$(basename "$f")"
done

# Family, copyright and sample lines.
write_profile '[Settings]\nPreferences=19\n[Window]\nPosX=0\nPosY=0\nSizeX=480\nSizeY=360\n'
start_qolt "$ROOT"/set/*.ttf
W=$(wait_window Qolt) || fail "no window called Qolt"
TOP=$(wait_view_top_not "$W" 2 "") || fail "no view in the window"
BAR_Y=$((TOP - 16))
grab_view_settled "$W" "$ROOT/start.png" "$TOP"

# The top of the first block: its family and copyright lines.
band() { "$GRAB" "$1" "$W" 0 "$TOP" 480 24; }
for _ in $(seq 6); do send_keys "$W" Right; done
wait_view_changed "$W" "$ROOT/start.png" "$TOP" || fail "Right did not scroll"
grab_view_settled "$W" "$ROOT/right.png" "$TOP"
band "$ROOT/band-before.png"

new_text() { # text
    bar_enter "$W" 200 "$1" || fail "the text '$1' was not drawn"
}
new_text "Zebra quiz: the five boxing wizards jump"
grab_view_settled "$W" "$ROOT/after.png" "$TOP"
band "$ROOT/band-after.png"
cmp -s "$ROOT/band-before.png" "$ROOT/band-after.png" ||
    fail "the view moved sideways in the relayout: $ROOT/band-before.png, $ROOT/band-after.png"

# Fifteen pages down: the wide block is above the window. The blocks are
# alike, so the vertical bar tells that the view scrolled.
vbar() { "$GRAB" "$1" "$W" 440 "$TOP" 40 250; }
vbar "$ROOT/vbar.png"
for _ in $(seq 15); do send_keys "$W" Next; done
for _ in $(seq 100); do
    vbar "$ROOT/vbar-down.png"
    cmp -s "$ROOT/vbar.png" "$ROOT/vbar-down.png" || break
    sleep 0.1
done
cmp -s "$ROOT/vbar.png" "$ROOT/vbar-down.png" && fail "Page Down did not scroll"
before=$(visible_windows)
new_text "Pack my box with five dozen liquor jugs"
xdotool mousemove --window "$W" 430 $((TOP + 40)) click 3
wait_more_windows "$before" || fail "no context menu right of the block's own lines"
send_keys "$(other_window "$W")" Escape
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
echo PASS
