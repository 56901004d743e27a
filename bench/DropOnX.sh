#!/usr/bin/env bash
# A drop of many files onto the real program under Xvfb, timed from outside
# as a user sees it:
#   enter_ms  from the pointer carrying the drag into the window until the
#             window tells the source it would copy (the pause of drag-enter);
#   blank_ms  from letting go until the progress dialog is on screen (the
#             window shows nothing new meanwhile).
# Prints one line "enter_ms=... blank_ms=...".
#   bench/DropOnX.sh QOLT GRAB DRAG-SOURCE LIST
# LIST holds one path per line. The program runs with its own X server and
# temporary HOME (tests/wholeprogram/lib.sh).
mapfile -t files <"$4"
source "$(dirname "$0")/../tests/wholeprogram/lib.sh" "$1" "$2" "$3"
start_x
start_qolt
W=$(wait_window Qolt) || fail "no window called Qolt"
xdotool mousemove 1000 700
before=$(visible_windows)
out=$ROOT/drag.out
"$DRAG_SOURCE" drag 700 150 "${files[@]}" >"$out" 2>&1 &
SOURCE=$!
wait_word ready "$out" || fail "the drag source does not show its window: $(cat "$out")"
xdotool mousemove --sync 760 180 mousedown 1
wait_word dragging "$out" || fail "the drag source took no press: $(cat "$out")"
read -r x y w h < <(geometry_of "$W")
cx=$((x + w / 2)) cy=$((y + h / 2 + 20))
# The drag enters: one move in, then small moves until the window answers.
start=$EPOCHREALTIME
xdotool mousemove --sync "$cx" "$cy"
answered=
for i in $(seq 3000); do
    grep -q '^over copy$' "$out" && { answered=$EPOCHREALTIME; break; }
    [ $((i % 50)) -eq 0 ] && xdotool mousemove --sync $((cx + i % 100 / 50 * 5)) "$cy"
done
[ -n "$answered" ] || fail "the window never offered to copy: $(cat "$out")"
enter=$(echo "($answered - $start) * 1000" | bc -l)
# Letting go, until the program shows another window: the progress dialog.
start=$EPOCHREALTIME
xdotool mouseup 1
shown=
for _ in $(seq 3000); do
    [ "$(visible_windows)" -gt "$before" ] && { shown=$EPOCHREALTIME; break; }
done
[ -n "$shown" ] || fail "no progress dialog after the drop"
blank=$(echo "($shown - $start) * 1000" | bc -l)
kill "$SOURCE" 2>/dev/null || true
wait "$SOURCE" 2>/dev/null || true
printf 'enter_ms=%.1f blank_ms=%.1f\n' "$enter" "$blank"
