# End to end: right-click a block, choose "&Install", close the window and
# answer Yes. With the default settings the file is copied into the per-user
# fonts folder; with "Copy to font folder" cleared (Miscellaneous=0) it is
# registered where it lies. Either way fontconfig (fc-list) then finds it.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
FONT=$ROOT/fonts/DejaVuSans.ttf
[ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }

install_first_block
COPY=$XDG_DATA_HOME/fonts/DejaVuSans.ttf
[ -f "$COPY" ] || fail "nothing in $XDG_DATA_HOME/fonts: $(ls -la "$XDG_DATA_HOME/fonts" 2>&1)"
cmp -s "$COPY" "$FONT" || fail "the copy differs from the file"
fc_lists "$COPY" || fail "fc-list does not find $COPY"

# Registered in place: a fresh HOME with Miscellaneous=0.
rm -rf "$HOME"
mkdir -p "$(dirname "$PROFILE")" "$XDG_DATA_HOME" "$XDG_CACHE_HOME"
printf '[Settings]\nMiscellaneous=0\n' >"$PROFILE"
install_first_block
[ ! -e "$XDG_DATA_HOME/fonts/DejaVuSans.ttf" ] || fail "copied although copying is off"
LINK=$(find "$XDG_DATA_HOME/fonts/registered" -type l -print -quit 2>/dev/null)
[ -n "$LINK" ] || fail "nothing registered: $(ls -laR "$XDG_DATA_HOME" 2>&1)"
[ "$(readlink "$LINK")" = "$FONT" ] || fail "$LINK points at $(readlink "$LINK")"
fc_lists "$XDG_DATA_HOME/fonts/registered/" "DejaVu Sans" \
    || fail "fc-list does not find the registered file: $(fc-list : file | grep -F "$XDG_DATA_HOME")"
echo PASS
