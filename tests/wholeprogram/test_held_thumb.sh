# A held thumb keeps its place while the widths come in: 10,000 files on the
# command line, the one whose sample line is the widest in the middle. The
# horizontal thumb, pressed as soon as the view shows, looks the same until
# the view has settled; once let go, it takes the finished range.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
WIDE=$ROOT/fonts/LiberationSerif-Regular.ttf
NARROW=$ROOT/fonts/FreeMono.ttf
[ -f "$WIDE" ] && [ -f "$NARROW" ] || { echo "SKIP: Liberation Serif or FreeMono is not installed"; exit 77; }
# A hundred folders of a hundred links each, copied as links at once.
mkdir -p "$ROOT/set/00"
for i in $(seq -w 0 99); do ln "$NARROW" "$ROOT/set/00/$i-FreeMono.ttf"; done
for k in $(seq -w 1 99); do cp -al "$ROOT/set/00" "$ROOT/set/$k"; done
rm "$ROOT/set/50/50-FreeMono.ttf"
ln "$WIDE" "$ROOT/set/50/50-LiberationSerif.ttf"
# Family and sample lines; a sample of capital W, wider in Liberation Serif
# than in FreeMono, and wider than every information line.
write_profile '[Settings]\nPreferences=17\nText=%s\n[Window]\nPosX=0\nPosY=0\nSizeX=480\nSizeY=360\n' \
    "$(printf 'W%.0s' $(seq 40))"
start_qolt "$ROOT"/set/*/*.ttf
W=$(wait_window Qolt) || fail "no window called Qolt"
TOP=$(wait_view_top_not "$W" 2 "") || fail "no view in the window"

# The horizontal bar's middle row: the first and last column of its thumb,
# the longest run of pixels lighter than the trough (the arrow buttons' are
# a few pixels long).
read -r _ _ WIDTH HEIGHT < <(geometry_of "$W")
BAR_Y=$((HEIGHT - 7))
bar() { "$GRAB" "$1" "$W" 0 "$BAR_Y" "$WIDTH" 1; }
thumb() {
    bar "$ROOT/row.ppm"
    tail -n +4 "$ROOT/row.ppm" | od -An -v -tu1 -w3 |
        awk '{x = NR - 1}
             $1 >= 240 {if (start == "") start = x; if (x - start > best) {best = x - start; first = start; last = x}}
             $1 < 240 {start = ""}
             END {if (first != "") print first, last}'
}
# Shown, the bar has a trough beside its thumb.
FIRST=
for _ in $(seq 100); do
    read -r FIRST LAST < <(thumb; echo) || true
    [ -n "$FIRST" ] && [ $((LAST - FIRST)) -lt $((WIDTH - 30)) ] && break
    FIRST=
    sleep 0.1
done
[ -n "$FIRST" ] || fail "no horizontal thumb"

PRESSED=$((LAST - FIRST))
xdotool mousemove --window "$W" $(((FIRST + LAST) / 2)) "$BAR_Y" mousedown 1
grab_settled "$W" "$ROOT/held.png" 0 "$BAR_Y" "$WIDTH" 1
grab_view_settled "$W" "$ROOT/settled.png" "$TOP"
bar "$ROOT/still-held.png"
cmp -s "$ROOT/held.png" "$ROOT/still-held.png" || fail "the held thumb changed: $ROOT/held.png, $ROOT/still-held.png"
xdotool mouseup 1

# Let go, the bar takes the finished range: the thumb of a view as wide as
# the Liberation Serif sample, narrower than the page of the FreeMono ones.
grab_view_settled "$W" "$ROOT/settled.png" "$TOP"
read -r FIRST LAST < <(thumb; echo) || true
[ -n "$FIRST" ] || fail "no horizontal thumb after the release"
# The range only grows as widths come in: the thumb only shrinks.
[ $((LAST - FIRST)) -le "$PRESSED" ] || fail "the thumb grew from $PRESSED to $((LAST - FIRST)) px"
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
echo PASS
