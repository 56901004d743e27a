# The style bar: a sample text typed into its field and Enter redraws the
# sample lines and is in the profile after File > Exit; so is a size typed
# with a leading space (" 14": 140) and one of four digits ("1200": 12000);
# a click on B stores Decoration=1; View > Stylebar hides the bar, the view
# growing by the bar's height, and brings it back; the next start shows it
# again, and its size list opened and closed with Escape changes nothing.
# A paste into the size field keeps what fits from its start: "789" pasted
# after "16" stores 16780.
# The bar's places are its template's dialog units at the set-up's dialog
# font (6 x 11 px): the text field from x 53 to 303, the size field from 327
# to 371, the B box from 383 to 401, and the controls' middle row 16 pixels
# above the view's top.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
FONT=$ROOT/fonts/DejaVuSans.ttf
[ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }
mkdir -p "$(dirname "$PROFILE")"
printf '[Window]\nPosX=0\nPosY=0\nSizeX=640\nSizeY=400\n' >"$PROFILE"

start_qolt "$FONT"
W=$(wait_window Qolt) || fail "no window called Qolt"
TOP=$(wait_view_top_not "$W" 2 "") || fail "no view below the bar"
BAR_Y=$((TOP - 16))
grab_view_settled "$W" "$ROOT/before.png" "$TOP"

xdotool mousemove --window "$W" 200 "$BAR_Y" click 1
send_keys "$W" ctrl+a
xdotool type "Zebra quiz"
send_keys "$W" Return
wait_view_changed "$W" "$ROOT/before.png" "$TOP" || fail "the sample lines did not change"

# A size typed into the field: Enter redraws the samples at it.
type_size() { # text
    bar_enter "$W" 340 "$1" || fail "typing '$1' did not redraw the samples"
}
type_size " 14"

xdotool mousemove --window "$W" 392 "$BAR_Y" click 1
sleep 0.3
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
[ "$(profile_value Settings Text)" = "Zebra quiz" ] || fail "Text is $(profile_value Settings Text)"
[ "$(profile_value Settings FontSize)" = 140 ] || fail "FontSize is $(profile_value Settings FontSize)"
[ "$(profile_value Settings Decoration)" = 1 ] || fail "Decoration is $(profile_value Settings Decoration)"

# Hidden: the view starts where the bar did, the window keeps its size.
start_qolt "$FONT"
W=$(wait_window Qolt) || fail "no window on the second start"
TOP_SHOWN=$(wait_view_top_not "$W" 2 "") || fail "no view on the second start"
[ "$TOP_SHOWN" = "$TOP" ] || fail "the view starts at $TOP_SHOWN, not $TOP"
type_size "1200"
SIZE=$(geometry_of "$W")
menu_choose "$W" alt+v s
TOP_HIDDEN=$(wait_view_top_not "$W" 2 "$TOP_SHOWN") || fail "Stylebar did not hide the bar"
BAR_HEIGHT=$((TOP_SHOWN - TOP_HIDDEN))
[ "$BAR_HEIGHT" -ge 20 ] || fail "the view grew by $BAR_HEIGHT only"
[ "$(geometry_of "$W")" = "$SIZE" ] || fail "the window changed to $(geometry_of "$W")"
menu_choose "$W" alt+v s
[ "$(wait_view_top_not "$W" 2 "$TOP_HIDDEN")" = "$TOP_SHOWN" ] || fail "the bar did not come back"
menu_choose "$W" alt+v s
wait_view_top_not "$W" 2 "$TOP_SHOWN" >/dev/null || fail "Stylebar did not hide the bar again"
menu_exit "$W"
wait_exit
[ "$(profile_value Settings FontSize)" = 12000 ] || fail "FontSize is $(profile_value Settings FontSize)"

start_qolt "$FONT"
W=$(wait_window Qolt) || fail "no window on the third start"
[ "$(wait_view_top_not "$W" 2 "")" = "$TOP_SHOWN" ] || fail "the bar is not back on the next start"
# The size list opened on a typed 7 and closed with Escape commits nothing
# and puts back nothing (not the 12 that the list holds): Enter then stores 70.
# The samples are compared left of the list, which opens over the view.
type_size "12"
"$GRAB" "$ROOT/samples.png" "$W" 0 "$TOP" 320 100
xdotool mousemove --window "$W" 340 "$BAR_Y" click 1
send_keys "$W" ctrl+a
xdotool type 7
BEFORE_LIST=$(visible_windows)
send_keys "$W" alt+Down
wait_more_windows "$BEFORE_LIST" || fail "Alt+Down did not open the size list"
samples_unchanged() {
    sleep 0.5
    "$GRAB" "$ROOT/samples-now.png" "$W" 0 "$TOP" 320 100
    cmp -s "$ROOT/samples.png" "$ROOT/samples-now.png"
}
samples_unchanged || fail "opening the list redrew the samples"
send_keys "$(other_window "$W")" Escape
sleep 0.3
[ "$(visible_windows)" = "$BEFORE_LIST" ] || fail "Escape did not close the size list"
samples_unchanged || fail "closing the list redrew the samples"
send_keys "$W" Return
for _ in $(seq 50); do samples_unchanged || break; done
! samples_unchanged || fail "Enter after the list did not redraw the samples"
menu_exit "$W"
wait_exit
[ "$(profile_value Settings FontSize)" = 70 ] || fail "FontSize is $(profile_value Settings FontSize)"

"$DRAG_SOURCE" clip 789 >"$ROOT/clip.out" 2>&1 &
SOURCE_PID=$!
wait_word ready "$ROOT/clip.out" || fail "nothing on the clipboard: $(cat "$ROOT/clip.out")"
start_qolt "$FONT"
W=$(wait_window Qolt) || fail "no window on the fourth start"
[ "$(wait_view_top_not "$W" 2 "")" = "$TOP_SHOWN" ] || fail "no view on the fourth start"
type_size "16"
grab_view_settled "$W" "$ROOT/before.png" "$TOP"
xdotool mousemove --window "$W" 340 "$BAR_Y" click 1
send_keys "$W" End ctrl+v Return
wait_view_changed "$W" "$ROOT/before.png" "$TOP" || fail "the paste did not redraw the samples"
menu_exit "$W"
wait_exit
end_source
[ "$(profile_value Settings FontSize)" = 16780 ] || fail "FontSize is $(profile_value Settings FontSize) after the paste"
echo PASS
