# A profile with every value at a 32-bit extreme at once (largest, smallest,
# all bits): the program starts with a font, shows a window no larger than the
# screen, and ends after File > Exit, writing a size the screen can show and
# the sample size as it was read. Then a large negative sample
# size typed into the style bar (as much of -99999 as the field's width takes)
# is kept as typed, the sample lines are drawn again, and the program still
# ends at once.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
set -- "$ROOT"/fonts/*.ttf
for round in max min bits; do
    case $round in
    max) n=2147483647 bits=2147483647 pos=2147483647 ;;
    min) n=-2147483648 bits=-2147483648 pos=-2147483647 ;;
    bits) n=2147483647 bits=-1 pos=-2147483647 ;;
    esac
    mkdir -p "$(dirname "$PROFILE")"
    cat >"$PROFILE" <<PROFILE
[Settings]
FontSize=$n
Preferences=$bits
Decoration=$bits
Miscellaneous=$bits

[Window]
PosX=$pos
PosY=$pos
SizeX=$n
SizeY=$n
PROFILE
    start=$(date +%s%N)
    start_qolt "$1"
    W=$(wait_window Qolt) || fail "$round: no window called Qolt"
    read -r _ _ w h <<<"$(geometry_of "$W")"
    [ "$w" -le 1024 ] && [ "$h" -le 768 ] || fail "$round: window of $w x $h on a 1024 x 768 screen"
    menu_exit "$W"
    wait_exit
    [ "$RC" = 0 ] || fail "$round: exit status $RC"
    echo "$round: start to exit in $((($(date +%s%N) - start) / 1000000)) ms"
    size=$(profile_value Settings FontSize)
    [ "$size" = "$n" ] || fail "$round: FontSize=$size written for $n"
    [ "$(profile_value Window SizeX)" -le 1024 ] && [ "$(profile_value Window SizeY)" -le 768 ] ||
        fail "$round: $(cat "$PROFILE")"
done

printf '[Window]\nPosX=0\nPosY=0\nSizeX=640\nSizeY=400\n' >"$PROFILE"
start_qolt "$1"
W=$(wait_window Qolt) || fail "typed: no window called Qolt"
TOP=$(wait_view_top_not "$W" 2 "") || fail "typed: no view below the bar"
grab_view_settled "$W" "$ROOT/before.png" "$TOP"
# The size field is the bar's combo box, 327 to 371 pixels across.
xdotool mousemove --window "$W" 340 $((TOP - 18)) click 1
send_keys "$W" ctrl+a
xdotool type -- "-99999"
send_keys "$W" Return
start=$(date +%s%N)
wait_view_changed "$W" "$ROOT/before.png" "$TOP" || fail "typed: the sample lines were not drawn again"
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "typed: exit status $RC"
echo "typed: drawn and exited in $((($(date +%s%N) - start) / 1000000)) ms"
size=$(profile_value Settings FontSize)
[[ $size =~ ^-9+0$ ]] || fail "typed: FontSize=$size written"
echo PASS
