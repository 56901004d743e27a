# Shaped text on screen: an Arabic sample text typed into the style bar draws
# as the joined word DejaVu Sans makes of it (three glyphs, about 99 pixels of
# advance at 48 pixels), not its four isolated letters (137 pixels). Then a
# colour emoji at 20 points (26 pixels) draws in colour, its strike scaled to
# the em.
source "$(dirname "$0")/lib.sh"
command -v xmodmap >/dev/null || { echo "SKIP: xmodmap is not installed (tools/setup.sh installs it)"; exit 77; }
start_x
copy_fonts
FONT=$ROOT/fonts/DejaVuSans.ttf
[ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }
mkdir -p "$(dirname "$PROFILE")"
# The sample line alone, at 36 points (48 pixels at 96 dpi).
printf '[Settings]\nFontSize=360\nPreferences=16\nText=Zebra\n[Window]\nPosX=0\nPosY=0\nSizeX=640\nSizeY=400\n' >"$PROFILE"

# The columns of the view's first 100 rows that hold a dark pixel: "first last".
ink_columns() { # window top
    "$GRAB" "$ROOT/ink.ppm" "$1" 0 "$2" 640 100 || return 0
    tail -n +4 "$ROOT/ink.ppm" | od -An -v -tu1 -w3 |
        awk '{x = (NR - 1) % 640; if ($1 + $2 + $3 < 384) {if (first == "" || x < first) first = x; if (x > last) last = x}}
             END {if (first != "") print first, last}'
}

start_qolt "$FONT"
W=$(wait_window Qolt) || fail "no window called Qolt"
TOP=$(wait_view_top_not "$W" 2 "") || fail "no view below the bar"
BAR_Y=$((TOP - 18))
grab_view_settled "$W" "$ROOT/before.png" "$TOP"

xdotool mousemove --window "$W" 200 "$BAR_Y" click 1
send_keys "$W" ctrl+a
# Keys of their own for the four letters: xdotool's typing of characters
# outside the keyboard map remaps a key for each one, which the program may
# read after the map has changed back.
xmodmap -e "keycode 248 = Arabic_seen" -e "keycode 249 = Arabic_lam" \
    -e "keycode 250 = Arabic_alef" -e "keycode 251 = Arabic_meem"
send_keys "$W" Arabic_seen Arabic_lam Arabic_alef Arabic_meem
send_keys "$W" Return
wait_view_changed "$W" "$ROOT/before.png" "$TOP" || fail "the sample line did not change"
grab_view_settled "$W" "$ROOT/arabic.png" "$TOP"
read -r FIRST LAST <<<"$(ink_columns "$W" "$TOP")"
[ -n "${FIRST:-}" ] || fail "no sample line on screen"
WIDTH=$((LAST - FIRST + 1))
[ "$WIDTH" -ge 80 ] && [ "$WIDTH" -le 105 ] || fail "the Arabic word is $WIDTH pixels wide, not joined (about 95)"

menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
[ "$(profile_value Settings Text)" = "سلام" ] || fail "Text is $(profile_value Settings Text)"

EMOJI=/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf
if [ -f "$EMOJI" ]; then
    printf '[Settings]\nFontSize=200\nPreferences=16\nText=\xf0\x9f\x98\x80\n[Window]\nPosX=0\nPosY=0\nSizeX=640\nSizeY=400\n' >"$PROFILE"
    start_qolt "$EMOJI"
    W=$(wait_window Qolt) || fail "no window with the emoji font"
    TOP=$(wait_view_top_not "$W" 2 "") || fail "no view below the bar"
    grab_view_settled "$W" "$ROOT/emoji.png" "$TOP"
    "$GRAB" "$ROOT/emoji.ppm" "$W" 0 "$TOP" 640 100
    # Coloured pixels (far from grey), and the rows that hold any ink.
    read -r COLOURED ROWS <<<"$(tail -n +4 "$ROOT/emoji.ppm" | od -An -v -tu1 -w3 |
        awk '{max = $1; min = $1; for (i = 2; i <= 3; i++) {if ($i > max) max = $i; if ($i < min) min = $i}
              y = int((NR - 1) / 640)
              if (max - min > 80) n++
              if (min < 200) {if (first == "") first = y; last = y}}
             END {print n + 0, (first == "" ? 0 : last - first + 1)}')"
    [ "$COLOURED" -ge 50 ] || fail "the emoji is not in colour ($COLOURED coloured pixels)"
    [ "$ROWS" -ge 18 ] && [ "$ROWS" -le 32 ] || fail "the emoji is $ROWS pixels high at a 26-pixel em"
    menu_exit "$W"
    wait_exit
fi
echo PASS
