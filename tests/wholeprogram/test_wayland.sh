# Qolt as a native Wayland client, in a headless weston with its own runtime
# folder: with three fonts it draws the top of its view, the first blocks,
# pixel for pixel as under X (found in the compositor's own screenshot);
# SIGTERM ends it with exit status 0, and as Wayland keeps the window's
# position from its clients, the profile holds the position as it was read
# and the window's size.
source "$(dirname "$0")/lib.sh"
FIND=$DRAG_SOURCE
for tool in weston weston-screenshooter; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/setup.sh installs it)"; exit 77; }
done
QT_PLUGINS=$(qtpaths6 --query QT_INSTALL_PLUGINS 2>/dev/null || echo /usr/lib/x86_64-linux-gnu/qt6/plugins)
[ -f "$QT_PLUGINS/platforms/libqwayland-generic.so" ] \
    || { echo "SKIP: Qt's Wayland platform is not installed (qt6-wayland)"; exit 77; }

WESTON_PID=
trap 'rc=$?; [ -n "$WESTON_PID" ] && kill "$WESTON_PID" 2>/dev/null; (exit $rc); cleanup' EXIT

start_x
copy_fonts
FONTS=("$ROOT"/fonts/*.ttf)
FONTS=("${FONTS[@]:0:3}")
WINDOW_PROFILE='[Window]\nPosX=7\nPosY=9\nSizeX=640\nSizeY=400\n'

# Under X: the top of the view as the blocks are drawn there.
write_profile "$WINDOW_PROFILE"
# Inside the view's frame, whose margins the window's decoration may narrow.
grab_run "$ROOT/view-x.png" 4 0 400 90 "${FONTS[@]}"

# A headless weston on a socket in the test's own runtime folder; its
# screenshooter needs --debug.
weston --backend=headless-backend.so --use-pixman --width=1024 --height=768 \
    --socket=qolt-test --idle-time=0 --debug >"$ROOT/weston.out" 2>&1 &
WESTON_PID=$!
for _ in $(seq 100); do
    [ -S "$XDG_RUNTIME_DIR/qolt-test" ] && break
    sleep 0.1
done
[ -S "$XDG_RUNTIME_DIR/qolt-test" ] || fail "weston did not start: $(cat "$ROOT/weston.out")"

write_profile "$WINDOW_PROFILE"
(
    unset DISPLAY
    export WAYLAND_DISPLAY=qolt-test QT_QPA_PLATFORM=wayland
    exec "$QOLT" "${FONTS[@]}"
) >"$ROOT/qolt.out" 2>&1 &
QOLT_PID=$!

# The compositor's screenshots, until one shows the view as under X.
mkdir -p "$ROOT/shots"
found=
for _ in $(seq 60); do
    kill -0 "$QOLT_PID" 2>/dev/null || fail "qolt ended under Wayland"
    rm -f "$ROOT"/shots/*.png
    (cd "$ROOT/shots" && WAYLAND_DISPLAY=qolt-test weston-screenshooter) >/dev/null 2>&1 || true
    shot=$(ls "$ROOT"/shots/*.png 2>/dev/null | head -1) || true
    if [ -n "$shot" ] && found=$("$FIND" find "$shot" "$ROOT/view-x.png"); then
        break
    fi
    found=
    sleep 0.5
done
[ -n "$found" ] || { cp "$shot" "$ROOT/last-shot.png" 2>/dev/null; fail "the view's blocks are not in the compositor's screenshot (see $ROOT/last-shot.png)"; }

kill -TERM "$QOLT_PID"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC after SIGTERM"
expect_window_profile 7 9 640 400
echo PASS
