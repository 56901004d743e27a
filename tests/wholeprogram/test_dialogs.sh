# View > Preference opened with the keyboard, "Show &Version string" ticked
# by its mnemonic, Enter: the dialog goes and File > Exit writes the new word.
# Before that, Help > About opens "About Qolt..." and Enter closes it.
source "$(dirname "$0")/lib.sh"
start_x
start_qolt
W=$(wait_window Qolt) || fail "no window called Qolt"

# The program's visible window called $1 other than the frame, within 10 s.
wait_dialog() { wait_other "$W" "^$1\$"; }

# Waits up to 10 s for window $1 to be no longer visible.
wait_gone() {
    local ids
    for _ in $(seq 100); do
        ids=$(xdotool search --onlyvisible --pid "$QOLT_PID" --name '' 2>/dev/null) || true
        awk -v id="$1" '$0 == id { found = 1 } END { exit found }' <<<"$ids" && return 0
        sleep 0.1
    done
    return 1
}

# Waits up to 10 s for window $1 to have the keyboard focus.
wait_focus() {
    for _ in $(seq 100); do
        [ "$(xdotool getwindowfocus 2>/dev/null)" = "$1" ] && return 0
        sleep 0.1
    done
    return 1
}

# Enter in dialog $1, which closes it. xdotool cannot send the release to a
# window that is gone, and a key left down in the X server would auto-repeat
# into the next window: it is released here.
press_enter() {
    send_keys "$1" Return
    xdotool keyup Return 2>/dev/null || true
}

menu_choose "$W" alt+h a
A=$(wait_dialog "About Qolt...") || fail "Help > About opened no window called About Qolt..."
wait_focus "$A" || fail "the About dialog has no keyboard focus"
press_enter "$A"
wait_gone "$A" || fail "Enter did not close the About dialog"
menu_choose "$W" alt+v p
D=$(wait_dialog Preference) || fail "View > Preference opened no window called Preference"
wait_focus "$D" || fail "the Preference dialog has no keyboard focus"
send_keys "$D" alt+v
press_enter "$D"
wait_gone "$D" || fail "Enter did not close the Preference dialog"
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "exit status $RC"
# 19 (family name, copyright, example) and the version line.
[ "$(profile_value Settings Preferences)" = 23 ] ||
    fail "Preferences is $(profile_value Settings Preferences), not 23: $(cat "$PROFILE")"

echo PASS
