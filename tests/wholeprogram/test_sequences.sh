# Sequences on screen at 48 pixels: emoji sequences (a family, two flags, a
# skin tone, a keycap) take the width the shaping engine gives them, not one
# glyph per character; invisible characters add no width; a letter with two
# marks, and three conjoining jamo, draw with the ink the shaping engine
# gives (a composed glyph, one syllable).
source "$(dirname "$0")/lib.sh"
command -v hb-shape >/dev/null || { echo "SKIP: hb-shape is not installed (tools/setup.sh installs it)"; exit 77; }
F=/usr/share/fonts/truetype
for f in noto/NotoColorEmoji.ttf noto/NotoSans-Regular.ttf nanum/NanumGothic.ttf \
         dejavu/DejaVuSans.ttf liberation2/LiberationSerif-Regular.ttf; do
    [ -f "$F/$f" ] || { echo "SKIP: $F/$f is not installed (tools/setup.sh installs it)"; exit 77; }
done
start_x

# The ink of the sample line that FONT draws TEXT with: "left right top
# bottom" of the pixels that are not white in the view's first 100 rows;
# nothing when there is none (or the run failed: its message is lost in the
# substitution, so callers check).
sample_ink() { # font text
    write_profile '[Settings]\nFontSize=360\nPreferences=16\nText=%s\n[Window]\nPosX=0\nPosY=0\nSizeX=700\nSizeY=400\n' "$2"
    grab_run "$ROOT/ink.ppm" 0 0 640 100 "$1"
    tail -n +4 "$ROOT/ink.ppm" | od -An -v -tu1 -w3 |
        awk '{x = (NR - 1) % 640; y = int((NR - 1) / 640)
              if ($1 + $2 + $3 < 720) {if (l == "" || x < l) l = x; if (x > r) r = x; if (t == "") t = y; b = y}}
             END {if (l != "") print l, r, t, b}'
}

# The sum of the advances hb-shape gives at 48 pixels.
hb_advance() { # font text
    hb-shape --font-size=48 --no-glyph-names --no-clusters "$1" "$2" |
        tr '|' '\n' | sed -n 's/.*+\([0-9-]*\).*/\1/p' | awk '{s += $1} END {print s + 0}'
}

# Width and height of hb-shape's ink for a line of one glyph.
hb_ink() { # font text
    hb-shape --font-size=48 --show-extents --no-glyph-names --no-clusters "$1" "$2" |
        sed -n 's/.*<[0-9-]*,[0-9-]*,\([0-9-]*\),\([0-9-]*\)>.*/\1 \2/p' | awk '{print $1, -$2}'
}

within() { # value reference tolerance-pixels tolerance-percent
    local d=$(($1 - $2))
    [ $d -lt 0 ] && d=$((-d))
    [ $d -le "$3" ] || [ $((d * 100)) -le $(($2 * $4)) ]
}

EMOJI=$(printf '\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466\U0001F1EB\U0001F1F7\U0001F1EF\U0001F1F5\U0001F44D\U0001F3FD1\uFE0F\u20E3')
read -r L R _ _ <<<"$(sample_ink "$F/noto/NotoColorEmoji.ttf" "$EMOJI")"
[ -n "${L:-}" ] || fail "no emoji drawn"
WIDTH=$((R - L + 1))
WANT=$(hb_advance "$F/noto/NotoColorEmoji.ttf" "$EMOJI")
echo "emoji sequences: $WIDTH px of ink, hb-shape's advance $WANT"
[ $((WIDTH * 100)) -ge $((WANT * 80)) ] && [ $((WIDTH * 100)) -le $((WANT * 110)) ] ||
    fail "the emoji sequences are $WIDTH pixels wide, hb-shape gives $WANT"

# Each invisible character's line as wide as the line without it.
while IFS=' ' read -r font with without; do
    with=$(printf "$with")
    read -r L R _ _ <<<"$(sample_ink "$F/$font" "$without")"
    [ -n "${L:-}" ] || fail "$font: nothing drawn for \"$without\""
    PLAIN=$((R - L + 1))
    read -r L R _ _ <<<"$(sample_ink "$F/$font" "$with")"
    [ -n "${L:-}" ] || fail "$font: nothing drawn for \"$with\""
    echo "$font: $((R - L + 1)) px with the invisible character, $PLAIN without"
    within $((R - L + 1)) "$PLAIN" 3 0 || fail "$font: \"$with\" is $((R - L + 1)) pixels wide, without the invisible character $PLAIN"
done <<'CASES'
noto/NotoSans-Regular.ttf A\uFE0FB AB
dejavu/DejaVuSans.ttf A\u2067B\u2069C ABC
liberation2/LiberationSerif-Regular.ttf a\uFEFFb ab
CASES

# A composed letter and a syllable: the ink hb-shape gives its glyph.
while IFS=' ' read -r font text; do
    text=$(printf "$text")
    read -r L R T B <<<"$(sample_ink "$F/$font" "$text")"
    [ -n "${L:-}" ] || fail "$font: nothing drawn"
    read -r IW IH <<<"$(hb_ink "$F/$font" "$text")"
    echo "$font: ink $((R - L + 1)) x $((B - T + 1)), hb-shape's $IW x $IH"
    within $((R - L + 1)) "$IW" 4 8 && within $((B - T + 1)) "$IH" 4 8 ||
        fail "$font: \"$text\" has ink $((R - L + 1)) x $((B - T + 1)), hb-shape's is $IW x $IH"
done <<'CASES'
noto/NotoSans-Regular.ttf a\u0323\u0302
nanum/NanumGothic.ttf \u1100\u1161\u11A8
CASES
echo PASS
