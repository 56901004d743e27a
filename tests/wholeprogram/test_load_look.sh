# A drop of many files onto the window: while the progress dialog shows, the
# main window's menu bar and style bar look exactly as they did before the
# drop (a window that refuses input during a load is not greyed), and the
# window looks the same again once the load is over.
source "$(dirname "$0")/lib.sh"
[ -x "$DRAG_SOURCE" ] || { echo "SKIP: no drag source given"; exit 77; }
start_x
copy_fonts
# The program is held while its look is taken, so the load needs only to
# outlast the moment between the dialog's first drawing and the program
# being stopped.
links_to_one_font 3000
mkdir -p "$(dirname "$PROFILE")"
printf '[Settings]\nPreferences=1\n' >"$PROFILE"
start_qolt
W=$(wait_window Qolt) || fail "no window called Qolt"
TOP=$(wait_view_top_not "$W" 2 "") || fail "no view below the bar"
grab_settled "$W" "$ROOT/chrome.png" 0 0 480 "$TOP"

# The look is taken with the progress dialog on screen: the program is
# stopped the moment the dialog shows, and goes on once the look is taken.
stop_at_window 'Reading TTF files...'
drag_to_view "$W" "${FILES[@]}"
stopped_at || fail "no progress dialog: $(cat "$ROOT/drag.out")"
"$GRAB" "$ROOT/chrome-during.png" "$W" 0 0 480 "$TOP"
[ "$(other_window "$W" '^Reading TTF files...$')" = "$STOPPED_AT" ] || fail "the progress dialog went before the look was taken"
continue_qolt
cmp -s "$ROOT/chrome.png" "$ROOT/chrome-during.png" ||
    fail "the menu and style bar look different during the load (chrome-during.png)"
for _ in $(seq 300); do [ -z "$(other_window "$W" '^Reading TTF files...$')" ] && break; sleep 0.1; done
[ -z "$(other_window "$W" '^Reading TTF files...$')" ] || fail "the load did not end"
grab_settled "$W" "$ROOT/chrome-after.png" 0 0 480 "$TOP"
cmp -s "$ROOT/chrome.png" "$ROOT/chrome-after.png" || fail "the menu and style bar changed after the load"
end_source
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
echo PASS
