# Shared by the whole-program scripts: a private X server and HOME, the
# program started with fonts, and small waits.
# Usage: source lib.sh QOLT GRAB [DRAG-SOURCE]
set -euo pipefail

QOLT=$1
GRAB=$2
DRAG_SOURCE=${3:-}

for tool in Xvfb xdotool fc-list; do
    if ! command -v "$tool" >/dev/null; then
        echo "SKIP: $tool is not installed (tools/setup.sh installs it)"
        exit 77
    fi
done

ROOT=$(mktemp -d /tmp/qolt-wholeprogram-XXXXXX)
export HOME=$ROOT/home
export XDG_CONFIG_HOME=$HOME/.config
export XDG_DATA_HOME=$HOME/.local/share
export XDG_CACHE_HOME=$HOME/.cache
export XDG_RUNTIME_DIR=$ROOT/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
PROFILE="$XDG_CONFIG_HOME/Marlith products/Qolt.conf"
XVFB_PID=
QOLT_PID=

cleanup() {
    local rc=$?
    # A program stopped by stop_at_window takes the signal once continued.
    [ -n "$QOLT_PID" ] && kill "$QOLT_PID" 2>/dev/null && kill -CONT "$QOLT_PID" 2>/dev/null || true
    for pid in "${SOURCE_PID:-}" "${WATCH_PID:-}"; do
        [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
    done
    # The server must be gone, lock and socket removed, before the next starts.
    if [ -n "$XVFB_PID" ]; then
        kill "$XVFB_PID" 2>/dev/null || true
        wait "$XVFB_PID" 2>/dev/null || true
    fi
    if [ $rc -ne 0 ] && [ $rc -ne 77 ]; then
        echo "--- program output:"; cat "$ROOT/qolt.out" 2>/dev/null || true
        echo "--- kept $ROOT"
    else
        rm -rf "$ROOT"
    fi
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*"
    [ -n "${DISPLAY:-}" ] && "$GRAB" "$ROOT/failure.png" 2>/dev/null && echo "screen: $ROOT/failure.png"
    exit 1
}

# An X server on a display number it picks itself. It must not reset when its
# last client leaves: a program connecting meanwhile would be turned away.
# Arguments are given to Xvfb (-dpi 192, ...).
start_x() {
    exec {fd}<> <(:)
    Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset "$@" >"$ROOT/xvfb.out" 2>&1 &
    XVFB_PID=$!
    # One read for the whole line: a read that times out part-way keeps the
    # digits it got, and the next would return the bare newline.
    local n=
    read -r -t 30 -u "$fd" n || true
    [ -n "$n" ] || fail "Xvfb did not start"
    export DISPLAY=:$n
    for _ in $(seq 300); do
        [ -S "/tmp/.X11-unix/X$n" ] && xdotool getmouselocation >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    fail "Xvfb on $DISPLAY does not answer"
}

# A few real TrueType files copied into the run's own folder.
copy_fonts() {
    mkdir -p "$ROOT/fonts"
    local found=0
    for f in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
             /usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf \
             /usr/share/fonts/truetype/freefont/FreeMono.ttf \
             /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf; do
        [ -f "$f" ] && cp "$f" "$ROOT/fonts/" && found=$((found + 1))
    done
    [ $found -ge 3 ] || { echo "SKIP: fewer than three fonts from the set-up's packages"; exit 77; }
}

# FONT, one of the set-up's fonts, under $1 names in the run's own folder
# (links), whose paths are then in FILES: a drop that takes a while to read.
links_to_one_font() { # count
    FONT=$ROOT/fonts/DejaVuSans.ttf
    [ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }
    mkdir -p "$ROOT/drop"
    FILES=()
    local i
    for i in $(seq "$1"); do
        ln "$FONT" "$ROOT/drop/f$i.ttf"
        FILES+=("$ROOT/drop/f$i.ttf")
    done
}

start_qolt() {
    "$QOLT" "$@" >"$ROOT/qolt.out" 2>&1 &
    QOLT_PID=$!
}

# The id of the program's visible top-level window called exactly NAME, within
# 30 s (--all: both the process and the name must match).
wait_window() {
    local id=
    for _ in $(seq 300); do
        id=$(xdotool search --all --onlyvisible --pid "$QOLT_PID" --name "^$1\$" 2>/dev/null | tail -1) || true
        [ -n "$id" ] && { echo "$id"; return 0; }
        kill -0 "$QOLT_PID" 2>/dev/null || return 1
        sleep 0.1
    done
    return 1
}

# Waits up to 30 s for the program to end; its exit status is then in RC.
wait_exit() {
    for _ in $(seq 300); do
        if ! kill -0 "$QOLT_PID" 2>/dev/null; then
            RC=0
            wait "$QOLT_PID" || RC=$?
            QOLT_PID=
            return 0
        fi
        sleep 0.1
    done
    fail "the program did not end"
}

# Sends keys to a window. The key that closes it leaves xdotool's release
# event without a window, which xdotool reports as an error: not one here.
send_keys() { # window keys...
    local w=$1
    shift
    xdotool key --window "$w" "$@" 2>/dev/null || true
}

# How many visible windows the program shows (a menu that opens adds one).
visible_windows() {
    xdotool search --onlyvisible --pid "$QOLT_PID" --name '' 2>/dev/null | wc -l
}

# The newest visible window of the program other than $1 (an open menu, a
# message box), whose name matches $2 when given.
other_window() {
    xdotool search --onlyvisible --pid "$QOLT_PID" --name "${2:-}" 2>/dev/null | grep -vx "$1" | tail -1 || true
}

# Waits up to 10 s for other_window $1 $2 and prints it; fails when none came.
wait_other() {
    local id=
    for _ in $(seq 100); do
        id=$(other_window "$1" "$2")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits up to $2 tenths of a second (10 s by default) for the program to show
# more than $1 windows.
wait_more_windows() {
    for _ in $(seq "${2:-100}"); do
        [ "$(visible_windows)" -gt "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Chooses an item of a menu of window $1 by their keys: menu_choose W alt+f x
menu_choose() {
    local before menu
    before=$(visible_windows)
    send_keys "$1" "$2"
    wait_more_windows "$before" || fail "the menu of $2 did not open"
    menu=$(other_window "$1")
    send_keys "$menu" "$3"
}

# Chooses File > Exit from the menu bar of window $1.
menu_exit() { menu_choose "$1" alt+f x; }

# The first row of window $1, counted from its top, whose pixels in column $2
# are white in it and in the row below: the top of the view, whose ground is
# white. Empty when there is none.
view_top() { # window x
    "$GRAB" "$ROOT/column.ppm" "$1" "$2" 0 1 -1 || return 0
    # A binary PPM: three header lines, then three bytes per pixel. awk reads
    # to the end, so that no part of the pipe is cut off.
    tail -n +4 "$ROOT/column.ppm" | od -An -v -tu1 -w3 |
        awk '{white = ($1 == 255 && $2 == 255 && $3 == 255)}
             top == "" && white && prev {top = NR - 2}
             {prev = white}
             END {if (top != "") print top}'
}

# Waits up to 10 s for view_top of window $1 in column $2 to differ from $3.
wait_view_top_not() { # window x old
    local top
    for _ in $(seq 100); do
        top=$(view_top "$1" "$2")
        [ -n "$top" ] && [ "$top" != "$3" ] && { echo "$top"; return 0; }
        sleep 0.1
    done
    return 1
}

# Waits until the region x y width height of window $1 is drawn and stays
# the same; its image is then in $2.
grab_settled() { # window file x y width height
    local prev="$ROOT/settle.png"
    rm -f "$prev"
    for _ in $(seq 50); do
        "$GRAB" "$2" "$1" "$3" "$4" "$5" "$6" || true
        [ -f "$prev" ] && cmp -s "$prev" "$2" && return 0
        cp "$2" "$prev" 2>/dev/null || true
        sleep 0.2
    done
    fail "the window did not settle"
}

# The same for the 640 x 100 region at row $3 of window $1.
grab_view_settled() { # window file top
    grab_settled "$1" "$2" 0 "$3" 640 100
}

# Waits up to 10 s for that region to differ from image $2.
wait_view_changed() { # window file top
    for _ in $(seq 100); do
        "$GRAB" "$ROOT/after.png" "$1" 0 "$3" 640 100 || true
        cmp -s "$2" "$ROOT/after.png" || return 0
        sleep 0.1
    done
    return 1
}

# Types $3 into the style bar's field at column $2 of window $1 (the bar's
# middle row is $BAR_Y) and presses Enter; true once the view at row $TOP has
# changed.
bar_enter() { # window x text
    grab_view_settled "$1" "$ROOT/before-bar.png" "$TOP"
    xdotool mousemove --window "$1" "$2" "$BAR_Y" click 1
    send_keys "$1" ctrl+a
    xdotool type -- "$3"
    send_keys "$1" Return
    wait_view_changed "$1" "$ROOT/before-bar.png" "$TOP"
}

# The profile the next start reads: printf's arguments.
write_profile() { # format args...
    mkdir -p "$(dirname "$PROFILE")"
    # shellcheck disable=SC2059
    printf "$@" >"$PROFILE"
}

# Whether fontconfig lists a font file whose path contains $1 (and whose
# families contain $2, when given). The whole list is read: under pipefail,
# `fc-list | grep -q` fails on a machine with many fonts, where grep stops at
# its match and fc-list dies writing the rest into a closed pipe.
fc_lists() { # path-part [family]
    fc-list : family file | awk -v path="$1" -v family="${2:-}" \
        'index($0, path) && (family == "" || index($0, family)) { found = 1 } END { exit !found }'
}

# File > Exit from window $1, Yes to the installation question, and the
# program ends with exit status 0.
exit_installing() {
    menu_exit "$1"
    local box
    box=$(wait_other "$1" '^Qolt$') || fail "no installation question"
    send_keys "$box" alt+y
    wait_exit
    [ "$RC" = 0 ] || fail "exit status $RC"
}

# Starts Qolt with $FONT, marks the first block through its context menu,
# then closes and answers Yes.
install_first_block() {
    start_qolt "$FONT"
    local w
    w=$(wait_window Qolt) || fail "no window called Qolt"
    # Window coordinates: below the menu bar and the style bar, inside the
    # first block. Until the first paint has laid the block out a click hits
    # nothing: try again.
    local before menu=
    before=$(visible_windows)
    for _ in $(seq 10); do
        xdotool mousemove --window "$w" 30 80 click 3
        wait_more_windows "$before" 30 && { menu=1; break; }
    done
    [ -n "$menu" ] || fail "no context menu"
    send_keys "$(other_window "$w")" i # "&Install" in the popup
    for _ in $(seq 100); do
        [ "$(visible_windows)" -le "$before" ] && break
        sleep 0.1
    done
    exit_installing "$w"
}

# Moves a drag that a drag source has started over the middle of the window
# at x y w h until the source reports that the target would copy ($5 is the
# source's output), then lets go.
drag_over_and_drop() { # x y w h source-output
    for _ in $(seq 30); do
        xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2 + 20))
        xdotool mousemove --sync $(($1 + $3 / 2 + 5)) $(($2 + $4 / 2 + 20))
        grep -q '^over copy$' "$5" && break
        sleep 0.1
    done
    xdotool mouseup 1
}

# Starts the program with ARGS, waits for its view to be drawn and settle,
# grabs the region X Y W H of window coordinates (Y counted from the view's
# top) into FILE, and ends the program by File > Exit.
grab_run() { # file x y w h args...
    local file=$1 x=$2 y=$3 w=$4 h=$5
    shift 5
    start_qolt "$@"
    local win top
    win=$(wait_window Qolt) || fail "no window called Qolt"
    top=$(wait_view_top_not "$win" 2 "") || fail "no view below the bar"
    grab_view_settled "$win" "$ROOT/settled.png" "$top"
    "$GRAB" "$file" "$win" "$x" $((top + y)) "$w" "$h" || fail "no grab of the view"
    menu_exit "$win"
    wait_exit
}

# Waits up to 10 s for word $1 at the start of a line of file $2 (the output
# of a test tool, which may not have been opened yet).
wait_word() {
    for _ in $(seq 100); do
        grep -qs "^$1\\b" "$2" && return 0
        sleep 0.1
    done
    return 1
}

# Drags files (or --text TEXT) from the tests' drag source, put right of
# window $1, to the middle of that window and lets go there. The action the
# source saw taken is then in DROP_ACTION; the source stays (SOURCE_PID)
# until end_source, so that the program can read the data it dropped.
SOURCE_PID=
DROP_ACTION=
drag_to_view() { # window (files... | --text TEXT)
    local w=$1 out=$ROOT/drag.out
    shift
    end_source
    : >"$out"
    "$DRAG_SOURCE" drag 700 150 "$@" >>"$out" 2>&1 &
    SOURCE_PID=$!
    wait_word ready "$out" || fail "the drag source does not show its window: $(cat "$out")"
    local x y width height
    read -r x y width height < <(geometry_of "$w")
    xdotool mousemove --sync 760 180 mousedown 1
    wait_word dragging "$out" || fail "the drag source took no press: $(cat "$out")"
    # The drag follows the pointer once the source has started it; the
    # target answers with the action it would take.
    drag_over_and_drop "$x" "$y" "$width" "$height" "$out"
    wait_word dropped "$out" || true
    # The pointer goes where it covers nothing that is counted.
    xdotool mousemove 1000 700
    DROP_ACTION=$(sed -n 's/^dropped //p' "$out")
}
end_source() {
    [ -n "$SOURCE_PID" ] || return 0
    kill "$SOURCE_PID" 2>/dev/null || true
    wait "$SOURCE_PID" 2>/dev/null || true
    SOURCE_PID=
}

# Stops the program (SIGSTOP) the moment it has shown and drawn a window
# called $1, from now on: what it shows then stays on screen, however fast it
# would go on, until continue_qolt. stopped_at waits for that and puts the
# window's id in STOPPED_AT, or fails when no such window came within 30 s.
WATCH_PID=
stop_at_window() { # title
    "$DRAG_SOURCE" stop-at-window "$QOLT_PID" "$1" >"$ROOT/watch.out" 2>&1 &
    WATCH_PID=$!
    wait_word watching "$ROOT/watch.out" || fail "the window watcher does not start: $(cat "$ROOT/watch.out")"
}
STOPPED_AT=
stopped_at() {
    local rc=0
    wait "$WATCH_PID" || rc=$?
    WATCH_PID=
    STOPPED_AT=$(sed -n 2p "$ROOT/watch.out")
    [ $rc = 0 ] && [ -n "$STOPPED_AT" ]
}
continue_qolt() { kill -CONT "$QOLT_PID"; }

profile_value() { # section key
    awk -v s="[$1]" -v k="$2" '$0==s{in_s=1;next} /^\[/{in_s=0} in_s && index($0,k"=")==1{print substr($0,length(k)+2)}' "$PROFILE"
}

# Fails unless the profile's [Window] holds this rectangle.
expect_window_profile() { # x y width height
    local kv
    for kv in PosX=$1 PosY=$2 SizeX=$3 SizeY=$4; do
        [ "$(profile_value Window "${kv%=*}")" = "${kv#*=}" ] || fail "profile has no $kv: $(cat "$PROFILE")"
    done
}

geometry_of() { # window -> "x y w h"
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^X=/{x=$2}/^Y=/{y=$2}/^WIDTH=/{w=$2}/^HEIGHT=/{h=$2}END{print x, y, w, h}'
}
