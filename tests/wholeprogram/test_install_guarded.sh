# Installing touches nothing that is not Qolt's, driven as a user does it:
# mark the first block, close, answer Yes. Registered in place, a
# "registered" folder that is a link to another folder gets nothing written
# through it, and a regular file of the family's name stays as it was; a copy
# clears what an earlier copy cut short left in the fonts folder.
source "$(dirname "$0")/lib.sh"
start_x
copy_fonts
FONT=$ROOT/fonts/DejaVuSans.ttf
[ -f "$FONT" ] || { echo "SKIP: fonts-dejavu-core is not installed"; exit 77; }
FONTS=$XDG_DATA_HOME/fonts

# Every entry below a folder, not following links: name, kind, link target
# and the contents' checksum.
tree_of() {
    (cd "$1" && find . -printf '%p %y %l\n' | sort &&
        find . -type f -exec md5sum {} + | sort)
}

fresh_home() { # Miscellaneous
    rm -rf "$HOME"
    mkdir -p "$(dirname "$PROFILE")" "$FONTS" "$XDG_CACHE_HOME"
    printf '[Settings]\nMiscellaneous=%s\n' "$1" >"$PROFILE"
}

# 1. "registered" is a link to a folder of the user's.
fresh_home 0
ELSEWHERE=$ROOT/elsewhere
mkdir -p "$ELSEWHERE"
echo "USER DATA" >"$ELSEWHERE/DejaVu Sans"
echo "USER DATA" >"$ELSEWHERE/passwd"
ln -s "$ELSEWHERE" "$FONTS/registered"
before_elsewhere=$(tree_of "$ELSEWHERE")
before_fonts=$(tree_of "$FONTS")
install_first_block
[ "$(tree_of "$ELSEWHERE")" = "$before_elsewhere" ] || fail "written through the link: $(ls -la "$ELSEWHERE")"
[ "$(tree_of "$FONTS")" = "$before_fonts" ] || fail "the fonts folder changed: $(ls -laR "$FONTS")"

# 2. A regular file of the family's name in the real folder.
fresh_home 0
mkdir -p "$FONTS/registered"
echo "USER DATA" >"$FONTS/registered/DejaVu Sans"
before_fonts=$(tree_of "$FONTS")
install_first_block
[ "$(tree_of "$FONTS")" = "$before_fonts" ] || fail "the same-name file changed: $(ls -laR "$FONTS")"
[ "$(cat "$FONTS/registered/DejaVu Sans")" = "USER DATA" ] || fail "the user's file was replaced"

# 3. Copying: an old temporary of a killed copy goes, the user's files stay.
fresh_home 1
head -c 100000 "$FONT" >"$FONTS/.qolt-copy-Ab12Cd"
touch -d '2 hours ago' "$FONTS/.qolt-copy-Ab12Cd"
echo "USER DATA" >"$FONTS/.qolt-copy-notes.txt"
install_first_block
cmp -s "$FONTS/DejaVuSans.ttf" "$FONT" || fail "no whole copy: $(ls -la "$FONTS")"
[ ! -e "$FONTS/.qolt-copy-Ab12Cd" ] || fail "the old temporary is still there"
[ "$(cat "$FONTS/.qolt-copy-notes.txt")" = "USER DATA" ] || fail "a file of another pattern was touched"
left=$(cd "$FONTS" && ls -A | sort | tr '\n' ' ')
[ "$left" = ".qolt-copy-notes.txt DejaVuSans.ttf " ] || fail "left in the fonts folder: $left"
echo PASS
