# End to end: files dragged from another program onto the empty window
# become blocks, one per file, names with a space and with non-ASCII letters
# included; a left-click marks the first two (Miscellaneous=5: copy to the
# fonts folder, left button marks), File > Exit and Yes install them. A drag
# of plain text is refused.
source "$(dirname "$0")/lib.sh"
[ -x "$DRAG_SOURCE" ] || { echo "SKIP: no drag source given"; exit 77; }
start_x
copy_fonts
mapfile -t FOUND < <(ls "$ROOT/fonts"/*.ttf)
mkdir -p "$ROOT/drop"
A="$ROOT/drop/Sérif 日本.ttf"
B="$ROOT/drop/with space.ttf"
C="$ROOT/drop/plain.ttf"
cp "${FOUND[0]}" "$A"
cp "${FOUND[1]}" "$B"
cp "${FOUND[2]}" "$C"

# Blocks of the family line alone: one line of text per block.
mkdir -p "$(dirname "$PROFILE")"
printf '[Settings]\nPreferences=1\nMiscellaneous=5\n' >"$PROFILE"
start_qolt
W=$(wait_window Qolt) || fail "no window called Qolt"

# "N Y1 Y2 ..." once the view shows N lines of text, within 10 s.
wait_lines() {
    local out=
    for _ in $(seq 100); do
        out=$("$DRAG_SOURCE" lines "$W" 2>/dev/null) || true
        [ "${out%% *}" = "$1" ] && { echo "$out"; return 0; }
        sleep 0.1
    done
    echo "$out"
    return 1
}

xdotool mousemove 1000 700
wait_lines 2 >/dev/null || fail "the empty window does not show the two hint lines"
drag_to_view "$W" "$A" "$B" "$C"
[ "$DROP_ACTION" = copy ] || fail "the drop of three files was taken as '$DROP_ACTION': $(cat "$ROOT/drag.out")"
LINES=$(wait_lines 3) || fail "not three blocks after the drop: $LINES"
end_source

drag_to_view "$W" --text "file://$C"
[ "$DROP_ACTION" = ignore ] || fail "a drag of plain text was taken as '$DROP_ACTION': $(cat "$ROOT/drag.out")"
LINES=$(wait_lines 3) || fail "the text drag changed the blocks: $LINES"
end_source

read -r _ Y1 Y2 _ <<<"$LINES"
xdotool mousemove --window "$W" 30 "$Y1" click 1
xdotool mousemove --window "$W" 30 "$Y2" click 1
exit_installing "$W"
for f in "$A" "$B"; do
    COPY=$XDG_DATA_HOME/fonts/$(basename "$f")
    [ -f "$COPY" ] || fail "$(basename "$f") is not in the fonts folder: $(ls -la "$XDG_DATA_HOME/fonts" 2>&1)"
    cmp -s "$COPY" "$f" || fail "the copy of $(basename "$f") differs"
done
[ ! -e "$XDG_DATA_HOME/fonts/plain.ttf" ] || fail "the unmarked file was installed"
echo PASS
