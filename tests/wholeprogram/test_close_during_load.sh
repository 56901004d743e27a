# The window manager's close request (the close box, WM_DELETE_WINDOW) while
# a drop's files are being read: the program refuses it and reads to the end
# of the load, still takes the menu, and a close request after the load ends
# it normally with the profile written.
source "$(dirname "$0")/lib.sh"
[ -x "$DRAG_SOURCE" ] || { echo "SKIP: no drag source given"; exit 77; }
start_x
copy_fonts
links_to_one_font 2000
start_qolt "$FONT"
W=$(wait_window Qolt) || fail "no window called Qolt"

# The request comes while the load is running: the program is held the moment
# its progress dialog shows, and the request waits for it in its queue.
stop_at_window 'Reading TTF files...'
drag_to_view "$W" "${FILES[@]}"
stopped_at || fail "no progress dialog: $(cat "$ROOT/drag.out")"
"$DRAG_SOURCE" close "$W" || fail "the close request was not sent"
continue_qolt
still_running() {
    kill -0 "$QOLT_PID" 2>/dev/null || { wait_exit; fail "the program ended after the close request, exit status $RC"; }
}
for _ in $(seq 600); do
    still_running
    [ -z "$(other_window "$W" '^Reading TTF files...$')" ] && break
    sleep 0.1
done
[ -z "$(other_window "$W" '^Reading TTF files...$')" ] || fail "the load did not end"
end_source

# Keys come after the request in the program's queue: a menu that opens
# shows that the request was taken and refused.
BEFORE=$(visible_windows)
send_keys "$W" alt+f
wait_more_windows "$BEFORE" || { still_running; fail "the menu does not open after the load"; }
send_keys "$(other_window "$W")" Escape
[ ! -e "$PROFILE" ] || fail "the profile was written before the end"

"$DRAG_SOURCE" close "$W" || fail "the close request was not sent"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC after the close request"
[ -n "$(profile_value Window SizeX)" ] || fail "the profile was not written: $(cat "$PROFILE" 2>&1)"
echo PASS
