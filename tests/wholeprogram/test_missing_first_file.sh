# A first argument that cannot be opened: the framework's message box (titled
# "Qolt") is shown, no frame opens, and after it is answered the program ends
# with a non-zero status and the profile is written back unchanged.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
mkdir -p "$(dirname "$PROFILE")"
printf '[Settings]\nDecoration=9\nFontSize=240\nMiscellaneous=5\nPreferences=255\nText=Abc\n\n[Window]\nPosX=7\nPosY=8\nSizeX=640\nSizeY=480\n' >"$PROFILE"
cp "$PROFILE" "$ROOT/profile.before"
set -- "$ROOT"/fonts/*.ttf
start_qolt "$ROOT/missing.ttf" "$1"
B=$(wait_window Qolt) || fail "no message box"
# The one window is the box, not a frame at the stored place.
[ "$(xdotool search --onlyvisible --pid "$QOLT_PID" --name . | wc -l)" = 1 ] || fail "more than the box"
[ "$(geometry_of "$B")" != "7 8 640 480" ] || fail "the frame opened"
send_keys "$B" Return
wait_exit
[ "$RC" != 0 ] || fail "exit status 0 after a failed start"
cmp -s "$PROFILE" "$ROOT/profile.before" || fail "profile changed: $(cat "$PROFILE")"
echo PASS
