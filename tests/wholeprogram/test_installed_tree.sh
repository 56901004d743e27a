# The installed tree in a temporary prefix: the programs, the desktop entry,
# the icon at every size and the manual pages are there; the entry validates
# and is the MIME default for TrueType files; opening a file through the MIME
# database starts the installed qolt with it, and launching the entry with two
# files passes both, whole and in order, to a qolt that shows its window
# "Qolt" and writes its profile at exit.
source "$(dirname "$0")/lib.sh"
for tool in desktop-file-validate update-desktop-database xdg-mime gio; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/setup.sh installs it)"; exit 77; }
done
[ -n "${QOLT_BUILD_DIR:-}" ] || fail "QOLT_BUILD_DIR is not set"
# The project's version, as the build was configured.
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$QOLT_BUILD_DIR/CMakeCache.txt")
[ -n "$VERSION" ] || fail "no project version in the build's cache"

# Right after the README's start command, which builds only the targets it
# names, an install finds every file it puts in place: those targets bring
# the manual pages and the package's changelog (asked of a fresh build's
# rules, which list what they would make).
TOP=$(cd "$(dirname "$0")/../.." && pwd)
read -r -a START_TARGETS < <(sed -n 's/.*tools\/build.sh" //p' "$TOP/tools/start.sh")
[ ${#START_TARGETS[@]} -gt 0 ] || fail "no targets in tools/start.sh"
cmake -S "$TOP" -B "$ROOT/fresh" -G "Unix Makefiles" -DQOLT_BUILD_TESTS=OFF -DQOLT_BUILD_BENCH=OFF \
    >"$ROOT/fresh.out" 2>&1 || fail "a fresh build did not configure: $(cat "$ROOT/fresh.out")"
# A dry run stops at files that other steps generate: -k goes on past them.
make -n -k -C "$ROOT/fresh" "${START_TARGETS[@]}" >"$ROOT/fresh.out" 2>&1 || true
for made in qolt.1 qolt-info.1 changelog.Debian; do
    grep -q "gzip -9nfk $made\$" "$ROOT/fresh.out" || fail "building ${START_TARGETS[*]} does not make $made.gz"
done

PREFIX=$ROOT/prefix
cmake --install "$QOLT_BUILD_DIR" --prefix "$PREFIX" >"$ROOT/install.out" 2>&1 \
    || fail "cmake --install failed: $(cat "$ROOT/install.out")"

# The files.
for p in bin/qolt bin/qolt-info; do
    [ -x "$PREFIX/$p" ] || fail "$p is missing or not executable"
done
"$PREFIX/bin/qolt-info" --help >/dev/null || fail "the installed qolt-info --help failed"
ENTRY=$PREFIX/share/applications/example.marlith.Qolt.desktop
[ -f "$ENTRY" ] || fail "no desktop entry"
png_size() { # the width and height in a PNG's header
    od -An -tu1 -j16 -N8 "$1" | awk '{print $3 * 256 + $4 "x" $7 * 256 + $8}'
}
for size in 16 32 48 64 128 256; do
    icon=$PREFIX/share/icons/hicolor/${size}x${size}/apps/qolt.png
    [ -f "$icon" ] || fail "no $size px icon"
    [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "$icon is $(png_size "$icon")"
done
[ -f "$PREFIX/share/icons/hicolor/scalable/apps/qolt.svg" ] || fail "no scalable icon"
for page in qolt qolt-info; do
    man=$PREFIX/share/man/man1/$page.1.gz
    [ -s "$man" ] || fail "no manual page $page(1)"
    zcat "$man" | grep -q "^\.TH .* \"Qolt $VERSION\"" || fail "$page(1) does not say Qolt $VERSION"
    if command -v groff >/dev/null; then
        warnings=$(zcat "$man" | groff -man -ww -z 2>&1) || true
        [ -z "$warnings" ] || fail "$page(1): $warnings"
    fi
done

# The entry.
desktop-file-validate "$ENTRY" >"$ROOT/validate.out" 2>&1 || fail "desktop-file-validate: $(cat "$ROOT/validate.out")"
entry_value() { sed -n "s/^$1=//p" "$ENTRY"; }
[ "$(entry_value Name)" = Qolt ] || fail "Name=$(entry_value Name)"
[ "$(entry_value Exec)" = "qolt %F" ] || fail "Exec=$(entry_value Exec)"
[ "$(entry_value MimeType)" = "font/ttf;application/x-font-ttf;" ] || fail "MimeType=$(entry_value MimeType)"
[ "$(entry_value Categories)" = "Utility;" ] || fail "Categories=$(entry_value Categories)"
[ -n "$(entry_value Comment)" ] || fail "no Comment"
[ -f "$PREFIX/share/icons/hicolor/48x48/apps/$(entry_value Icon).png" ] || fail "Icon=$(entry_value Icon) names no installed icon"

# A MIME world of the prefix alone: the system's MIME types, but none of its
# applications or defaults, so nothing else installed here can answer.
mkdir -p "$ROOT/system" "$ROOT/xdg-config"
ln -s /usr/share/mime "$ROOT/system/mime"
export XDG_DATA_DIRS=$PREFIX/share:$ROOT/system
export XDG_CONFIG_DIRS=$ROOT/xdg-config
export GIO_USE_VFS=local
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
update-desktop-database "$PREFIX/share/applications" || fail "update-desktop-database failed"
for type in font/ttf application/x-font-ttf; do
    default=$(xdg-mime query default "$type") || true
    [ "$default" = example.marlith.Qolt.desktop ] || fail "default for $type: '$default'"
done

# The entry's Exec runs "qolt" from PATH: a wrapper first there notes the
# arguments, one per line, and its process id, then becomes the installed qolt.
mkdir -p "$ROOT/wrap"
cat >"$ROOT/wrap/qolt" <<WRAP
#!/bin/sh
echo \$\$ >"$ROOT/launched.pid"
printf '%s\n' "\$@" >"$ROOT/launched.args"
exec "$PREFIX/bin/qolt" "\$@"
WRAP
chmod +x "$ROOT/wrap/qolt"
export PATH=$ROOT/wrap:$PATH

start_x
copy_fonts
ONE=$ROOT/fonts/DejaVuSans.ttf
[ -f "$ONE" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }
TWO="$ROOT/fonts/two words.ttf"
cp "$ROOT/fonts/DejaVuSerif.ttf" "$TWO" 2>/dev/null || cp "$ONE" "$TWO"

# gio starts the program and leaves it: its process is no child of this shell.
launched() { # command... : runs it, then sets QOLT_PID to the started qolt
    rm -f "$ROOT/launched.pid" "$ROOT/launched.args"
    "$@" >"$ROOT/qolt.out" 2>&1 || fail "$* failed: $(cat "$ROOT/qolt.out")"
    for _ in $(seq 300); do
        [ -s "$ROOT/launched.pid" ] && [ -f "$ROOT/launched.args" ] && break
        sleep 0.1
    done
    QOLT_PID=$(cat "$ROOT/launched.pid" 2>/dev/null) || fail "qolt was not started by: $*"
}
gone() { # true once the process has ended (an unreaped one counts as ended)
    [ "$(awk '{print $3}' "/proc/$QOLT_PID/stat" 2>/dev/null || echo X)" = X ] \
        || [ "$(awk '{print $3}' "/proc/$QOLT_PID/stat" 2>/dev/null)" = Z ]
}
close_from_menu() {
    local w
    w=$(wait_window Qolt) || fail "no window called Qolt"
    menu_exit "$w"
    for _ in $(seq 300); do
        gone && { QOLT_PID=; return 0; }
        sleep 0.1
    done
    fail "the program did not end"
}

# Opened through the MIME database, as a file manager's double click does.
launched gio open "$ONE"
[ "$(cat "$ROOT/launched.args")" = "$ONE" ] || fail "gio open passed: $(cat "$ROOT/launched.args")"
close_from_menu

# "Open with Qolt" on two files: both in one start, in order, each whole.
rm -f "$PROFILE"
launched gio launch "$ENTRY" "$ONE" "$TWO"
printf '%s\n' "$ONE" "$TWO" >"$ROOT/expected.args"
cmp -s "$ROOT/launched.args" "$ROOT/expected.args" || fail "the entry passed: $(cat "$ROOT/launched.args")"
close_from_menu
[ -f "$PROFILE" ] || fail "no profile written at exit"
[ "$(profile_value Settings FontSize)" = 160 ] || fail "settings not written: $(cat "$PROFILE")"
expect_window_profile 100 100 480 360
echo PASS
