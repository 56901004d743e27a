#!/usr/bin/env bash
# Makes docs/screenshot.png: Qolt at its first-start size with a few of the
# set-up's fonts (one of them OpenType with CFF outlines, which shows as
# invalid) and one block marked, on a private Xvfb display with a temporary HOME, grabbed by
# tools/qolt-grab; then
# docs/about.png, docs/preference.png and docs/property.png, one per dialog.
#   tools/screenshot.sh [BUILD-DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
qolt=$build/app/qolt
grab=$build/tools/qolt-grab
[ -x "$qolt" ] && [ -x "$grab" ] || { echo "build first: tools/build.sh" >&2; exit 1; }

root=$(mktemp -d /tmp/qolt-screenshot-XXXXXX)
xvfb=
app=
cleanup() {
    [ -n "$app" ] && kill "$app" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$root"
}
trap cleanup EXIT
export HOME=$root/home XDG_CONFIG_HOME=$root/home/.config XDG_DATA_HOME=$root/home/.local/share
export XDG_CACHE_HOME=$root/home/.cache XDG_RUNTIME_DIR=$root/runtime
mkdir -p "$XDG_CONFIG_HOME/Marlith products" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
# No profile: the window as a first start shows it, 480 x 360 with the
# default lines of each block.

exec {fd}<> <(:)
Xvfb -displayfd "$fd" -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
read -r -t 10 -u "$fd" display
export DISPLAY=:$display
for _ in $(seq 50); do
    xdotool getmouselocation >/dev/null 2>&1 && break
    sleep 0.1
done

fonts=()
for f in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
         /usr/share/fonts/truetype/dejavu/DejaVuSerif-Bold.ttf \
         /usr/share/fonts/opentype/freefont/FreeSans.otf \
         /usr/share/fonts/truetype/freefont/FreeMono.ttf \
         /usr/share/fonts/truetype/liberation2/LiberationSerif-Italic.ttf \
         /usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf; do
    [ -f "$f" ] && fonts+=("$f")
done
"$qolt" "${fonts[@]}" &
app=$!
window=
for _ in $(seq 100); do
    window=$(xdotool search --all --onlyvisible --pid "$app" --name '^Qolt$' 2>/dev/null | tail -1) || true
    [ -n "$window" ] && break
    sleep 0.1
done
[ -n "$window" ] || { echo "no window" >&2; exit 1; }
sleep 1 # the first paint lays every block out
mkdir -p "$top/docs"

# The newest visible window of the program other than the frame.
other_window() {
    xdotool search --all --onlyvisible --pid "$app" --name "${1:-}" 2>/dev/null | grep -vx "$window" | tail -1 || true
}
wait_other() { # name
    local id=
    for _ in $(seq 100); do
        id=$(other_window "^$1\$")
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    echo "no window $1" >&2
    exit 1
}
# Opens the menu bar's menu with mnemonic $1, or the context menu at $1 $2
# when $1 is a number, and chooses its item $2 (or $3).
choose() {
    local menu
    if [ "$#" -eq 3 ]; then
        xdotool mousemove --window "$window" "$1" "$2" click 3
        shift
    else
        xdotool key --window "$window" "alt+$1" 2>/dev/null || true
    fi
    sleep 0.5
    menu=$(other_window)
    xdotool key --window "$menu" "$2" 2>/dev/null || true
}
# Grabs dialog $1 into docs/$2.png and closes it with Escape.
grab_dialog() {
    local dialog
    dialog=$(wait_other "$1")
    sleep 0.5
    "$grab" "$top/docs/$2.png" "$dialog"
    xdotool key --window "$dialog" Escape 2>/dev/null || true
    xdotool keyup Escape 2>/dev/null || true
    sleep 0.5
    echo "wrote $top/docs/$2.png"
}
# The second block marked ("&Install" on its context menu), below the bar.
choose 60 140 i
sleep 0.5
"$grab" "$top/docs/screenshot.png" "$window"
echo "wrote $top/docs/screenshot.png"
choose h a
grab_dialog "About Qolt..." about
choose v p
grab_dialog Preference preference
choose 60 100 p
grab_dialog Property property
