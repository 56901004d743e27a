# SIGTERM, SIGHUP and SIGINT each end Qolt as a session end that allows no
# interaction: with a sample text typed into the style bar and a block marked,
# the signal ends the program with exit status 0 and no question, the typed
# text and the window's rectangle are in the profile, and nothing was
# installed. The program is started with the three signals at their default
# (a shell's background job would ignore SIGINT). A SIGTERM that comes while
# the installation question of File > Exit is open, or the About box, ends the
# program the same way: the question counts as No.
# The bar's text field lies from x 61 to 353, 18 pixels above the view's top.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
FONT=$ROOT/fonts/DejaVuSans.ttf
[ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }

for run in TERM HUP INT TERM-in-question TERM-in-about; do
    signal=${run%%-*}
    rm -rf "$HOME"
    mkdir -p "$(dirname "$PROFILE")" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    printf '[Window]\nPosX=0\nPosY=0\nSizeX=640\nSizeY=400\n' >"$PROFILE"
    env --default-signal=TERM,HUP,INT "$QOLT" "$FONT" >"$ROOT/qolt.out" 2>&1 &
    QOLT_PID=$!
    W=$(wait_window Qolt) || fail "$run: no window called Qolt"
    TOP=$(wait_view_top_not "$W" 2 "") || fail "$run: no view below the bar"
    grab_view_settled "$W" "$ROOT/before.png" "$TOP"

    # The changed setting: a new sample text, applied with Enter.
    xdotool mousemove --window "$W" 200 $((TOP - 18)) click 1
    send_keys "$W" ctrl+a
    xdotool type "Ended by $run"
    send_keys "$W" Return
    wait_view_changed "$W" "$ROOT/before.png" "$TOP" || fail "$run: the sample did not change"
    grab_view_settled "$W" "$ROOT/typed.png" "$TOP"

    # The marked block: "&Install" from its context menu highlights it.
    before=$(visible_windows)
    xdotool mousemove --window "$W" 30 $((TOP + 20)) click 3
    wait_more_windows "$before" || fail "$run: no context menu"
    send_keys "$(other_window "$W")" i
    wait_view_changed "$W" "$ROOT/typed.png" "$TOP" || fail "$run: the block was not marked"

    case $run in
    *-in-question)
        menu_exit "$W"
        wait_other "$W" '^Qolt$' >/dev/null || fail "$run: no installation question"
        ;;
    *-in-about)
        menu_choose "$W" alt+h a
        wait_other "$W" 'About' >/dev/null || fail "$run: no About box"
        ;;
    esac
    kill -s "$signal" "$QOLT_PID"
    wait_exit
    [ "$RC" = 0 ] || fail "$run: exit status $RC"
    [ "$(profile_value Settings Text)" = "Ended by $run" ] \
        || fail "$run: the sample text was not written: $(cat "$PROFILE")"
    expect_window_profile 0 0 640 400
    installed=$(find "$XDG_DATA_HOME" -name '*.ttf' -o -type l 2>/dev/null)
    [ -z "$installed" ] || fail "$run: installed $installed"
done
echo PASS
