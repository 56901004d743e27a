# A 192-dpi X screen (a desktop says so with the Xft.dpi resource): the
# program scales by two, so the frame's first-start rectangle of 100,100
# 480 x 360 logical pixels covers 200,200 960 x 720 pixels of the screen, and
# the profile keeps logical pixels.
source "$(dirname "$0")/lib.sh"
command -v xrdb >/dev/null || { echo "SKIP: xrdb is not installed (tools/setup.sh installs it)"; exit 77; }
start_x -dpi 192
echo "Xft.dpi: 192" | xrdb -merge - || fail "xrdb could not set Xft.dpi"
copy_fonts
set -- "$ROOT"/fonts/*.ttf
start_qolt "$1" "$2"
W=$(wait_window Qolt) || fail "no window called Qolt"
[ "$(geometry_of "$W")" = "200 200 960 720" ] || fail "first start at $(geometry_of "$W")"
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
expect_window_profile 100 100 480 360
echo PASS
