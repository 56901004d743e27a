# Three fonts on the command line: the frame "Qolt" opens at 100,100 with
# 480 x 360 on a first start, closing it from the menu writes the rectangle it
# has then, and the next start opens there. (Xvfb runs no window manager, so
# the outer rectangle is the client rectangle here.)
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
set -- "$ROOT"/fonts/*.ttf
start_qolt "$1" "$2" "$3"
W=$(wait_window Qolt) || fail "no window called Qolt"
[ "$(geometry_of "$W")" = "100 100 480 360" ] || fail "first start at $(geometry_of "$W")"

xdotool windowmove --sync "$W" 40 50
xdotool windowsize --sync "$W" 500 400
sleep 0.3
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
expect_window_profile 40 50 500 400
[ "$(profile_value Settings FontSize)" = 160 ] || fail "settings not written"

start_qolt "$1"
W=$(wait_window Qolt) || fail "no window on the second start"
[ "$(geometry_of "$W")" = "40 50 500 400" ] || fail "second start at $(geometry_of "$W")"
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
echo PASS
