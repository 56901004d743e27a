# A 192-dpi X screen (a desktop says so with the Xft.dpi resource): the
# program scales by two, so the frame's first-start rectangle of 100,100
# 480 x 360 logical pixels covers 200,200 960 x 720 pixels of the screen, and
# the profile keeps logical pixels. The menu bar with the style bar, and the
# About dialog, cover twice the pixels they cover on a 96-dpi screen.
source "$(dirname "$0")/lib.sh"
command -v xrdb >/dev/null || { echo "SKIP: xrdb is not installed (tools/setup.sh installs it)"; exit 77; }
start_x -dpi 192
copy_fonts
set -- "$ROOT"/fonts/*.ttf

# Starts qolt at Xft.dpi $1 and prints the top of its view and the About
# dialog's size, then leaves through File > Exit.
measure() { # dpi
    local about top
    echo "Xft.dpi: $1" | xrdb -merge - || fail "xrdb could not set Xft.dpi"
    start_qolt "${FONTS[@]}"
    W=$(wait_window Qolt) || fail "no window called Qolt"
    [ "$1" != 192 ] || [ "$(geometry_of "$W")" = "200 200 960 720" ] ||
        fail "first start at $(geometry_of "$W")"
    sleep 0.5
    top=$(view_top "$W" 5)
    [ -n "$top" ] || fail "no view found at $1 dpi"
    menu_choose "$W" alt+h a
    about=$(wait_other "$W" '^About Qolt...$') || fail "Help > About opened no dialog at $1 dpi"
    echo "$top $(geometry_of "$about" | cut -d' ' -f3,4)"
    send_keys "$about" Escape
    sleep 0.5
    menu_exit "$W"
    wait_exit
    [ "$RC" = 0 ] || fail "exit status $RC at $1 dpi"
}
FONTS=("$1" "$2")
read -r top1 w1 h1 <<<"$(measure 96)"
read -r top2 w2 h2 <<<"$(measure 192)"
[ "$top2" = $((2 * top1)) ] || fail "the view begins at row $top2, not twice $top1"
[ "$w2 $h2" = "$((2 * w1)) $((2 * h1))" ] || fail "About is $w2 x $h2, not twice $w1 x $h1"
expect_window_profile 100 100 480 360
echo PASS
