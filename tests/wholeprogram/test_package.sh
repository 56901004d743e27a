# The Debian package: cpack makes qolt_<version>-1_<arch>.deb from the build;
# its control fields name the package, version, maintainer, the Depends that
# dpkg-shlibdeps found, Recommends qt6-wayland and the dialog face, and
# Suggests the faces for other scripts; it holds exactly the files
# that cmake --install installs; lintian finds no error; its AppStream data
# validates and names the release; unpacked into a temporary root, its qolt
# shows its window with a font file and ends by File > Exit.
source "$(dirname "$0")/lib.sh"
for tool in cpack dpkg-deb dpkg-shlibdeps lintian appstreamcli; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/setup.sh installs it)"; exit 77; }
done
[ -n "${QOLT_BUILD_DIR:-}" ] || fail "QOLT_BUILD_DIR is not set"
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$QOLT_BUILD_DIR/CMakeCache.txt")
[ -n "$VERSION" ] || fail "no project version in the build's cache"
ARCH=$(dpkg --print-architecture)
DEB=$ROOT/pkg/qolt_${VERSION}-1_${ARCH}.deb

(cd "$ROOT" && cpack -G DEB --config "$QOLT_BUILD_DIR/CPackConfig.cmake" -B "$ROOT/pkg") \
    >"$ROOT/cpack.out" 2>&1 || fail "cpack failed: $(cat "$ROOT/cpack.out")"
[ -f "$DEB" ] || fail "no $DEB: $(ls "$ROOT/pkg")"

field() { dpkg-deb -f "$DEB" "$1"; }
[ "$(field Package)" = qolt ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$VERSION-1" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$ARCH" ] || fail "Architecture: $(field Architecture)"
[ "$(field Recommends)" = "qt6-wayland, fonts-ipafont-gothic" ] || fail "Recommends: $(field Recommends)"
suggests=$(field Suggests)
for face in fonts-noto-core fonts-noto-cjk fonts-noto-color-emoji; do
    [[ ", $suggests," == *", $face,"* ]] || fail "Suggests lacks $face: $suggests"
done
[[ "$(field Maintainer)" == *'<'*'@'*'>' ]] || fail "Maintainer: $(field Maintainer)"
description=$(field Description)
[ "$(printf '%s\n' "$description" | wc -l)" -ge 3 ] || fail "no long description: $description"
depends=$(field Depends)
for lib in libc6 libqt6widgets6 libqt6gui6 libqt6core6 libfreetype6 libfontconfig1; do
    [[ ", $depends," == *", $lib "* ]] || fail "Depends lacks $lib: $depends"
done
dpkg-deb -I "$DEB" >"$ROOT/info.out" || fail "dpkg-deb -I failed"

# The files: those that cmake --install puts under /usr, no more, no fewer.
DESTDIR=$ROOT/installed cmake --install "$QOLT_BUILD_DIR" --prefix /usr >"$ROOT/install.out" 2>&1 \
    || fail "cmake --install failed: $(cat "$ROOT/install.out")"
(cd "$ROOT/installed" && find . -type f | sort) >"$ROOT/installed.list"
dpkg-deb -c "$DEB" | awk '$1 ~ /^-/ {print $6}' | sort >"$ROOT/package.list"
diff "$ROOT/installed.list" "$ROOT/package.list" >"$ROOT/files.diff" \
    || fail "the package's files differ from the installed ones: $(cat "$ROOT/files.diff")"
for f in ./usr/bin/qolt ./usr/bin/qolt-info ./usr/share/doc/qolt/copyright \
         ./usr/share/doc/qolt/changelog.Debian.gz ./usr/share/man/man1/qolt.1.gz \
         ./usr/share/applications/example.marlith.Qolt.desktop \
         ./usr/share/metainfo/example.marlith.Qolt.metainfo.xml; do
    grep -qx -- "$f" "$ROOT/package.list" || fail "the package lacks $f"
done

lintian --fail-on error "$DEB" >"$ROOT/lintian.out" 2>&1 || fail "lintian: $(cat "$ROOT/lintian.out")"

dpkg-deb -x "$DEB" "$ROOT/unpacked" || fail "dpkg-deb -x failed"
METAINFO=$ROOT/unpacked/usr/share/metainfo/example.marlith.Qolt.metainfo.xml
appstreamcli validate --no-net "$METAINFO" >"$ROOT/appstream.out" 2>&1 \
    || fail "appstreamcli: $(cat "$ROOT/appstream.out")"
grep -q "<release version=\"$VERSION\"" "$METAINFO" || fail "no release $VERSION in the AppStream data"
grep -q '<launchable type="desktop-id">example.marlith.Qolt.desktop</launchable>' "$METAINFO" \
    || fail "the AppStream data does not launch the package's desktop entry"
# The screenshot's caption and the README's text for it count the files that
# tools/screenshot.sh puts in the picture.
TOP=$(cd "$(dirname "$0")/../.." && pwd)
SHOWN=$(awk '/^for f in/ {on = 1} on {n += gsub("/usr/share/fonts/", "")} on && /; do$/ {exit} END {print n}' \
    "$TOP/tools/screenshot.sh")
NUMBERS=(no one two three four five six seven eight nine)
WORD=${NUMBERS[$SHOWN]:-}
[ -n "$WORD" ] || fail "tools/screenshot.sh shows $SHOWN files"
grep -q "<caption>${WORD^} files" "$METAINFO" || fail "the AppStream caption does not say ${WORD^} files"
grep -q "^!\[Qolt .* with $WORD files" "$TOP/README.md" || fail "the README's picture does not say $WORD files"

# The unpacked program runs from its temporary root.
start_x
copy_fonts
QOLT=$ROOT/unpacked/usr/bin/qolt
start_qolt "$ROOT/fonts/DejaVuSans.ttf"
W=$(wait_window Qolt) || fail "the unpacked qolt shows no window called Qolt"
wait_view_top_not "$W" 2 "" >/dev/null || fail "the unpacked qolt shows no view"
menu_exit "$W"
wait_exit
[ "$RC" = 0 ] || fail "the unpacked qolt ended with $RC"
echo PASS
