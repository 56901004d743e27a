# SIGTERM, SIGHUP and SIGINT each end Qolt as a session end that allows no
# interaction: with a sample text typed into the style bar and a block marked,
# the signal ends the program with exit status 0 and no question, the typed
# text and the window's rectangle are in the profile, and nothing was
# installed. The program is started with the three signals at their default
# (a shell's background job would ignore SIGINT).
# The bar's text field lies from x 61 to 353, 18 pixels above the view's top.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
FONT=$ROOT/fonts/DejaVuSans.ttf
[ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }

for signal in TERM HUP INT; do
    rm -rf "$HOME"
    mkdir -p "$(dirname "$PROFILE")" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
    printf '[Window]\nPosX=0\nPosY=0\nSizeX=640\nSizeY=400\n' >"$PROFILE"
    env --default-signal=TERM,HUP,INT "$QOLT" "$FONT" >"$ROOT/qolt.out" 2>&1 &
    QOLT_PID=$!
    W=$(wait_window Qolt) || fail "SIG$signal: no window called Qolt"
    TOP=$(wait_view_top_not "$W" 2 "") || fail "SIG$signal: no view below the bar"
    grab_view_settled "$W" "$ROOT/before.png" "$TOP"

    # The changed setting: a new sample text, applied with Enter.
    xdotool mousemove --window "$W" 200 $((TOP - 18)) click 1
    send_keys "$W" ctrl+a
    xdotool type "Ended by SIG$signal"
    send_keys "$W" Return
    wait_view_changed "$W" "$ROOT/before.png" "$TOP" || fail "SIG$signal: the sample did not change"
    grab_view_settled "$W" "$ROOT/typed.png" "$TOP"

    # The marked block: "&Install" from its context menu highlights it.
    before=$(visible_windows)
    xdotool mousemove --window "$W" 30 $((TOP + 20)) click 3
    wait_more_windows "$before" || fail "SIG$signal: no context menu"
    send_keys "$(other_window "$W")" i
    wait_view_changed "$W" "$ROOT/typed.png" "$TOP" || fail "SIG$signal: the block was not marked"

    kill -s "$signal" "$QOLT_PID"
    wait_exit
    [ "$RC" = 0 ] || fail "SIG$signal: exit status $RC"
    [ "$(profile_value Settings Text)" = "Ended by SIG$signal" ] \
        || fail "SIG$signal: the sample text was not written: $(cat "$PROFILE")"
    expect_window_profile 0 0 640 400
    installed=$(find "$XDG_DATA_HOME" -name '*.ttf' -o -type l 2>/dev/null)
    [ -z "$installed" ] || fail "SIG$signal: installed $installed"
done
echo PASS
