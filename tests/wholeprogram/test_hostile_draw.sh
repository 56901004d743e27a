# Fonts hostile to drawing, all at once, with a sample text of 10,000 bytes
# of a hundred scripts and more: colour images that claim 32767 x 32767 pixels
# or decode to 8000 x 8000, 65,535 colour layers, 5,000 lookups, a family
# named as the information face, a copyright of 15,000 characters that no
# face has. The window shows the blocks and answers the window manager's
# pings; the text is written back whole at the end.
source "$(dirname "$0")/lib.sh"
TOOLS=${QOLT_BUILD_DIR:?}/tests/wholeprogram
start_x
copy_fonts
"$TOOLS/qolt-drawing-fonts" "$ROOT/drawing" >/dev/null || fail "no drawing fonts"
mkdir -p "$(dirname "$PROFILE")"
{
    printf '[Settings]\nText='
    cat "$ROOT/drawing/wide-text.txt"
    printf ' end\n[Window]\nPosX=0\nPosY=0\nSizeX=640\nSizeY=400\n'
} >"$PROFILE"

# Ordinary files first, so that their blocks are the ones on screen.
start_qolt "$ROOT/fonts/DejaVuSans.ttf" "$ROOT"/drawing/*.ttf
W=$(wait_window Qolt) || fail "no window called Qolt"
"$TOOLS/qolt-ping-stall" "$W" 0 || fail "the window does not answer the window manager"
TOP=$(wait_view_top_not "$W" 2 "") || fail "no view below the bar"
grab_view_settled "$W" "$ROOT/view.png" "$TOP"
"$GRAB" "$ROOT/view.ppm" "$W" 0 "$TOP" 640 100
# The first block's lines: dark pixels in the view's first rows.
INK=$(tail -n +4 "$ROOT/view.ppm" | od -An -v -tu1 -w3 |
    awk '$1 + $2 + $3 < 384 {n++} END {print n + 0}')
[ "$INK" -gt 200 ] || fail "the view shows no text ($INK dark pixels)"
"$TOOLS/qolt-ping-stall" "$W" 0 || fail "the window stopped answering after its paint"

menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
WANT=$(cat "$ROOT/drawing/wide-text.txt"; printf ' end')
[ "$(profile_value Settings Text)" = "$WANT" ] || fail "the text was not written back whole"
echo "PASS"
