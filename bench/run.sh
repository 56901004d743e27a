#!/usr/bin/env bash
# Every benchmark in one run, printed as figures and ratios taken side by
# side on this machine (medians of 3):
#   - names: the reader against a bare floor, FreeType and fontconfig;
#   - qolt-info against `otfinfo -i` and `fc-scan` over 10,000 files, and
#     against `otfinfo -i` over 10,000 that mix in OpenType CFF files and
#     collections;
#   - the start with N files on the command line and the drop of N files
#     (progress dialog pumping as in the program), each to the end of the
#     paint that lays them all out, against `fc-scan` over the same files,
#     with the longest time the event loop did not answer during the drop;
#   - from the progress dialog's closing (or the start's first paint) to the
#     window answering: the time until the event loop has painted the new
#     set and runs an event posted as the dialog closed; and until the
#     layout is complete (every width taken);
#   - the layout paint, a relayout after a change of the sample size (until
#     the window answers, and until the layout is complete), a paint after
#     Page Down at 10 and 10,000 files, peak resident memory;
#   - all of the 10,000-file figures again on two processors (taskset -c 0,1);
#   - the start with one file to its first paint against a minimal Qt
#     Widgets program showing an empty 480 x 360 window, whole processes;
#   - the same at 10,000 files with an Arabic + Devanagari sample text, which
#     every file shapes;
#   - the cheaper ways to get advances against the hinted load, over every
#     glyph of the corpus (a few minutes; --quick leaves it and 100,000 out).
# The corpus is made here, in bench/corpus/ (not committed): the plain
# TrueType files of Debian font packages (installed here as root), copied to
# 10,000 files, and hard links to those copies for 100,000 (ten folders of
# them: the same bytes under other names). The program runs
# offscreen with its own temporary profile.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
quick=0
[ "${1:-}" = "--quick" ] && quick=1

# Fonts for a broad corpus, and otfinfo. Only the benchmark needs them.
bench_packages=(
    fonts-noto-core fonts-noto-ui-core fonts-noto-extra fonts-indic fonts-ipafont-mincho
    fonts-crosextra-carlito fonts-crosextra-caladea fonts-lato fonts-open-sans
    fonts-sil-gentiumplus fonts-tlwg-garuda-ttf fonts-tlwg-kinnari-ttf fonts-tlwg-loma-ttf
    fonts-dejavu-extra fonts-freefont-otf fonts-linuxlibertine fonts-noto-cjk lcdf-typetools bc
)
"$top/tools/setup.sh"
missing=()
for p in "${bench_packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "The benchmark needs these Debian packages; run this, then try again:" >&2
        echo "  sudo apt-get install -y ${missing[*]}" >&2
        exit 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}" >/dev/null
fi

build="$top/build"
cmake -S "$top" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
cmake --build "$build" -j"$jobs" --target qolt-bench-reader qolt-bench-view \
    qolt-bench-advances qolt-bench-time qolt-bench-minimal qolt-info >/dev/null

# ---- Corpus ----------------------------------------------------------------
corpus="$top/bench/corpus"
mkdir -p "$corpus"
find -L /usr/share/fonts -type f -iname '*.ttf' -print0 | xargs -0 readlink -f | sort -u |
    while read -r f; do
        # sfnt version 0x00010000 or 'true': plain TrueType.
        magic=$(head -c 4 "$f" | od -An -tx1 | tr -d ' \n')
        [ "$magic" = 00010000 ] || [ "$magic" = 74727565 ] && echo "$f"
    done >"$corpus/sources.txt"
nsources=$(wc -l <"$corpus/sources.txt")
[ "$nsources" -gt 0 ] || { echo "no plain TrueType file under /usr/share/fonts" >&2; exit 1; }
mapfile -t sources <"$corpus/sources.txt"
mapfile -t pool < <(for ((i = 0; i < 10000; i++)); do
    printf '%05d-%s\n' "$i" "$(basename "${sources[i % nsources]}")"
done)
# Another set of sources makes another corpus.
printf '%s\n' "${pool[@]}" >"$corpus/pool.new"
if ! cmp -s "$corpus/pool.new" "$corpus/pool.txt"; then
    rm -rf "$corpus/pool" "$corpus"/[0-9]*
fi
mv "$corpus/pool.new" "$corpus/pool.txt"
mkdir -p "$corpus/pool"
for ((i = 0; i < 10000; i++)); do
    [ -e "$corpus/pool/${pool[i]}" ] || cp "${sources[i % nsources]}" "$corpus/pool/${pool[i]}"
done
sizes=(10 1000 10000)
[ $quick -eq 1 ] || sizes+=(100000)
for n in "${sizes[@]}"; do
    dir="$corpus/$n"
    if [ ! -d "$dir" ] || [ "$(find "$dir" -type f | wc -l)" -ne "$n" ]; then
        rm -rf "$dir"
        mkdir -p "$dir"
        if [ "$n" -le 10000 ]; then
            (cd "$corpus/pool" && cp -al -- "${pool[@]:0:n}" "$dir/")
        else
            for ((k = 0; k < n / 10000; k++)); do cp -al "$corpus/pool" "$dir/$k"; done
        fi
    fi
    find "$dir" -type f | sort >"$corpus/$n.txt"
done
# The mixed set: 7,000 plain TrueType files (the pool's copies), 2,500
# OpenType CFF files and 500 collections (links to one copy each in extra/).
# Collections are few because they are large, and `otfinfo -i` reads each
# whole before it refuses it.
find -L /usr/share/fonts -type f \( -iname '*.otf' -o -iname '*.ttc' -o -iname '*.otc' \) -print0 |
    xargs -0 readlink -f | sort -u |
    while read -r f; do
        magic=$(head -c 4 "$f" | od -An -tx1 | tr -d ' \n')
        case $magic in
        4f54544f) echo "cff $f" ;;        # 'OTTO'
        74746366) echo "collection $f" ;; # 'ttcf'
        esac
    done >"$corpus/extra.txt"
mapfile -t cffs < <(sed -n 's/^cff //p' "$corpus/extra.txt")
mapfile -t ttcs < <(sed -n 's/^collection //p' "$corpus/extra.txt")
[ ${#cffs[@]} -gt 0 ] && [ ${#ttcs[@]} -gt 0 ] ||
    { echo "no OpenType CFF file or no collection under /usr/share/fonts" >&2; exit 1; }
mixed_names=()
for ((i = 0; i < 10000; i++)); do
    k=$((i / 20))
    case $((i % 20)) in
    0) target=extra/$(basename "${ttcs[k % ${#ttcs[@]}]}") ;;
    1 | 2 | 3 | 4 | 5) target=extra/$(basename "${cffs[(5 * k + i % 20 - 1) % ${#cffs[@]}]}") ;;
    *) target=pool/${pool[i]} ;;
    esac
    mixed_names+=("$(printf '%05d' "$i") $target")
done
printf '%s\n' "${mixed_names[@]}" >"$corpus/mixed.new"
if ! cmp -s "$corpus/mixed.new" "$corpus/mixed-names.txt"; then
    rm -rf "$corpus/mixed" "$corpus/extra"
fi
mv "$corpus/mixed.new" "$corpus/mixed-names.txt"
mkdir -p "$corpus/mixed" "$corpus/extra"
for f in "${cffs[@]}" "${ttcs[@]}"; do
    [ -e "$corpus/extra/$(basename "$f")" ] || cp "$f" "$corpus/extra/"
done
for entry in "${mixed_names[@]}"; do
    target=${entry#* }
    link="$corpus/mixed/${entry%% *}-$(basename "$target")"
    [ -e "$link" ] || ln "$corpus/$target" "$link"
done
find "$corpus/mixed" -type f | sort >"$corpus/mixed.txt"

# ---- Helpers ---------------------------------------------------------------
# The wall time of one run of a command, in seconds.
wall() {
    local s=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || true
    echo "$EPOCHREALTIME - $s" | bc -l
}
median() { printf '%s\n' "$@" | sort -g | sed -n "$((($# + 1) / 2))p"; }
# The median of three wall times of a command.
median3() { median "$(wall "$@")" "$(wall "$@")" "$(wall "$@")"; }
# Three runs of qolt-bench-view, behind "${runner[@]}" when that is set.
runner=()
view_runs() {
    : >"$corpus/view.out"
    for _ in 1 2 3; do
        "${runner[@]}" "$build/bench/qolt-bench-view" "$@" 2>/dev/null >>"$corpus/view.out"
    done
}
# The median of one figure over those runs.
figure() {
    grep -o "$1=[0-9.]*" "$corpus/view.out" | cut -d= -f2 | sort -g | sed -n 2p
}
ratio() { echo "scale=2; $1 / $2" | bc -l; }

echo "machine: $(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg)"
echo "corpus: $nsources plain TrueType files, copied to 10,000 (100,000 as hard links)"
echo

echo "== names: the reader against the floor, FreeType and fontconfig"
"$build/bench/qolt-bench-reader" /usr/share/fonts
echo

echo "== qolt-info over 10,000 files, whole processes"
# Started by qolt-bench-time, not by the shell, whose own cost of starting a
# command with 10,000 arguments is larger than qolt-info's run; taken in
# turns, so that a change in the machine's load falls on all three.
timed() { "$build/bench/qolt-bench-time" 1 "$corpus/10000.txt" "$@"; }
qis=() ots=() fcs=()
for _ in 1 2 3; do
    qis+=("$(timed "$build/tools/qolt-info")")
    ots+=("$(timed otfinfo -i)")
    fcs+=("$(timed fc-scan)")
done
qi=$(median "${qis[@]}")
ot=$(median "${ots[@]}")
fc=$(median "${fcs[@]}")
printf 'qolt-info %.3f s   otfinfo -i %.3f s   fc-scan %.3f s\n' "$qi" "$ot" "$fc"
echo "otfinfo -i / qolt-info   $(ratio "$ot" "$qi")   (target >= 25)"
echo "fc-scan / qolt-info      $(ratio "$fc" "$qi")"
echo

echo "== qolt-info over 10,000 files mixing plain TrueType, OpenType CFF and collections"
mqis=() mots=()
for _ in 1 2 3; do
    mqis+=("$("$build/bench/qolt-bench-time" 1 "$corpus/mixed.txt" "$build/tools/qolt-info")")
    mots+=("$("$build/bench/qolt-bench-time" 1 "$corpus/mixed.txt" otfinfo -i)")
done
mqi=$(median "${mqis[@]}")
mot=$(median "${mots[@]}")
# What each gives: faces with names, and files otfinfo cannot read.
faces=$(xargs -d '\n' "$build/tools/qolt-info" <"$corpus/mixed.txt" 2>/dev/null |
    grep -c '"names":\["' || true)
refused=$(xargs -d '\n' otfinfo -i <"$corpus/mixed.txt" 2>&1 >/dev/null | grep -c '^otfinfo: ' || true)
echo "set: 7,000 plain, 2,500 CFF, 500 collections" \
    "(from $nsources plain, ${#cffs[@]} CFF and ${#ttcs[@]} collection files)"
printf 'qolt-info %.3f s   otfinfo -i %.3f s\n' "$mqi" "$mot"
echo "otfinfo -i / qolt-info   $(ratio "$mot" "$mqi")   (target >= 25)"
echo "faces with names: qolt-info $faces; files otfinfo -i cannot read: $refused"
echo

echo "== loads, to the end of the paint that lays every block out"
echo "(answer: from the dialog's closing, or the first paint, until the window answers;"
echo " complete: until every width is taken; gap: the longest the event loop did not answer)"
printf '%-8s %-6s %9s %9s %6s %9s %9s %10s %10s %8s\n' files how seconds fc-scan ratio \
    gap-ms answer-ms complete-s layout-ms peak-MB
for n in "${sizes[@]}"; do
    if [ "$n" -le 10000 ]; then
        fcn=$(median3 fc-scan "$corpus/$n")
    else
        fcn=$(median3 fc-scan "$corpus/$n"/*)
    fi
    view_runs --list "$corpus/$n.txt"
    s=$(figure start_to_paint_s)
    printf '%-8s %-6s %9.3f %9.3f %6s %9s %9s %10s %10s %8s\n' "$n" start "$s" "$fcn" \
        "$(ratio "$s" "$fcn")" "$(figure start_gap_ms)" "$(figure start_answer_ms)" \
        "$(figure start_complete_s)" "$(figure layout_paint_ms)" "$(figure peak_mb)"
    view_runs --drop --list "$corpus/$n.txt"
    d=$(figure drop_to_paint_s)
    printf '%-8s %-6s %9.3f %9.3f %6s %9s %9s %10s %10s %8s\n' "$n" drop "$d" "$fcn" \
        "$(ratio "$d" "$fcn")" "$(figure longest_gap_ms)" "$(figure answer_after_dialog_ms)" \
        "$(figure drop_complete_s)" "$(figure layout_paint_ms)" "$(figure peak_mb)"
    eval "drag_enter_$n=$(figure drag_enter_ms)"
    eval "drop_convert_$n=$(figure drop_convert_ms)"
    eval "page_$n=$(figure page_down_ms)"
    eval "newpage_$n=$(figure new_page_ms)"
    eval "relayout_$n=$(figure relayout_s)"
    eval "relayout_answer_$n=$(figure relayout_answer_ms)"
    eval "relayout_gap_$n=$(figure relayout_gap_ms)"
    eval "peak_$n=$(figure peak_mb)"
done
# The same on two of the processors, as a two-core machine has them.
if [ "$(nproc)" -gt 2 ]; then
    runner=(taskset -c 0,1)
    two_sizes=(10000)
    [ $quick -eq 1 ] || two_sizes+=(100000)
    for n in "${two_sizes[@]}"; do
        if [ "$n" -le 10000 ]; then
            fc2=$(median3 taskset -c 0,1 fc-scan "$corpus/$n")
        else
            fc2=$(median3 taskset -c 0,1 fc-scan "$corpus/$n"/*)
        fi
        view_runs --list "$corpus/$n.txt"
        t=$(figure start_to_paint_s)
        printf '%-8s %-6s %9.3f %9.3f %6s %9s %9s %10s %10s %8s   (2 cores)\n' "$n" start \
            "$t" "$fc2" "$(ratio "$t" "$fc2")" "$(figure start_gap_ms)" \
            "$(figure start_answer_ms)" "$(figure start_complete_s)" \
            "$(figure layout_paint_ms)" "$(figure peak_mb)"
        view_runs --drop --list "$corpus/$n.txt"
        t=$(figure drop_to_paint_s)
        printf '%-8s %-6s %9.3f %9.3f %6s %9s %9s %10s %10s %8s   (2 cores)\n' "$n" drop "$t" \
            "$fc2" "$(ratio "$t" "$fc2")" "$(figure longest_gap_ms)" \
            "$(figure answer_after_dialog_ms)" "$(figure drop_complete_s)" \
            "$(figure layout_paint_ms)" "$(figure peak_mb)"
        if [ "$n" -eq 100000 ]; then
            relayout2_100000=$(figure relayout_s)
            relayout_answer2_100000=$(figure relayout_answer_ms)
            relayout_gap2_100000=$(figure relayout_gap_ms)
        fi
        if [ "$n" -eq 10000 ]; then
            fc2_10000=$fc2
            relayout2=$(figure relayout_s)
            relayout_answer2=$(figure relayout_answer_ms)
            relayout_gap2=$(figure relayout_gap_ms)
            page2=$(figure page_down_ms)
        fi
    done
    runner=()
fi
echo "(targets: answer <= 100 ms at 10,000, <= 300 ms at 100,000, on 2 cores as on all; gap <= 100 ms;"
echo " at 10,000 drop <= 0.5 x fc-scan on 8 or more cores, <= 1 x on 2; layout paint <= 100 ms;"
echo " peak <= 100 MB)"
echo

echo "== with 10,000 files"
echo "relayout after a new sample size: answers after ${relayout_answer_10000} ms," \
    "complete ${relayout_10000} s, longest gap ${relayout_gap_10000} ms" \
    "(targets: complete <= 0.3 s on 8 or more cores)"
if [ -n "${relayout2:-}" ]; then
    echo "  on 2 cores: answers after ${relayout_answer2} ms, complete ${relayout2} s," \
        "longest gap ${relayout_gap2} ms, Page Down paint ${page2} ms   (target: answers <= 50 ms)"
    echo "  on 2 cores, complete against fc-scan over the same files ($(printf %.3f "$fc2_10000") s):" \
        "$(ratio "$relayout2" "$fc2_10000")   (target <= 0.5)"
fi
if [ $quick -eq 0 ]; then
    echo "relayout at 100,000 files: answers after ${relayout_answer_100000} ms," \
        "complete ${relayout_100000} s, longest gap ${relayout_gap_100000} ms"
    [ -z "${relayout2_100000:-}" ] ||
        echo "  on 2 cores: answers after ${relayout_answer2_100000} ms," \
            "complete ${relayout2_100000} s, longest gap ${relayout_gap2_100000} ms" \
            "(target: answers <= 50 ms)"
fi
echo "a drag of 10,000 files entering the window: ${drag_enter_10000} ms;" \
    "the drop's conversion of the names: ${drop_convert_10000} ms"
[ $quick -eq 1 ] ||
    echo "  of 100,000 files: ${drag_enter_100000} ms; conversion ${drop_convert_100000} ms"
# The same drop as a user makes it, from the tests' drag source onto the real
# program under Xvfb.
cmake --build "$build" -j"$jobs" --target qolt qolt-grab qolt-drag-source >/dev/null
xs=()
for _ in 1 2 3; do
    xs+=("$("$top/bench/DropOnX.sh" "$build/app/qolt" "$build/tools/qolt-grab" \
        "$build/tests/wholeprogram/qolt-drag-source" "$corpus/10000.txt" 2>/dev/null | tail -1 || true)")
done
printf '%s\n' "${xs[@]}" >"$corpus/view.out"
echo "a real drag of 10,000 files on X: enters in $(figure enter_ms) ms," \
    "blank from letting go to the progress dialog $(figure blank_ms) ms"
echo "paint after Page Down (down and up over the first blocks): 10 files ${page_10} ms," \
    "10,000 files ${page_10000} ms, ratio $(ratio "$page_10000" "$page_10")   (target <= 1.5)"
echo "paint after Page Down onto blocks not drawn before, 10,000 files: ${newpage_10000} ms"
echo

echo "== with 10,000 files and a sample text to shape"
mixed='Arabic سلام عليكم 123 हिन्दी क्षत्रिय'
view_runs --text "$mixed" --list "$corpus/10000.txt"
echo "start to paint $(figure start_to_paint_s) s, layout paint" \
    "$(figure layout_paint_ms) ms, Page Down $(figure page_down_ms) ms, onto new blocks" \
    "$(figure new_page_ms) ms, relayout $(figure relayout_s) s, peak $(figure peak_mb) MB"
view_runs --drop --text "$mixed" --list "$corpus/10000.txt"
echo "drop to paint $(figure drop_to_paint_s) s, longest gap $(figure longest_gap_ms) ms"
echo

echo "== start with one file to its first paint, whole processes, against an empty Qt window"
# Beside the empty window: the same window with one line of text (Qt's font
# database is built for it, as for any window with text), and all three
# with a fontconfig that knows no installed font, which shows what the
# installed fonts cost. Taken in turns, so that a change in the machine's
# load falls on all of them.
echo "installed fonts: $(fc-list | wc -l) files, $(fc-list : family | sort -u | wc -l) families"
one="$corpus/one.txt"
head -n 1 "$corpus/10.txt" >"$one"
: >"$corpus/none.txt"
printf '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n' >"$corpus/no-fonts.conf"
start_row() {
    local label=$1 qs=() es=() ls=()
    shift
    for _ in 1 2 3; do
        qs+=("$("$@" "$build/bench/qolt-bench-time" 3 "$one" "$build/bench/qolt-bench-view" \
            --first-paint)")
        es+=("$(QT_QPA_PLATFORM=offscreen "$@" "$build/bench/qolt-bench-time" 3 \
            "$corpus/none.txt" "$build/bench/qolt-bench-minimal")")
        ls+=("$(QT_QPA_PLATFORM=offscreen "$@" "$build/bench/qolt-bench-time" 3 \
            "$corpus/none.txt" "$build/bench/qolt-bench-minimal" --label)")
    done
    local q e l
    q=$(median "${qs[@]}")
    e=$(median "${es[@]}")
    l=$(median "${ls[@]}")
    printf '%-26s qolt %.3f s   empty %.3f s (x%s)   one line of text %.3f s (x%s)\n' "$label" \
        "$q" "$e" "$(ratio "$q" "$e")" "$l" "$(ratio "$q" "$l")"
}
start_row "all cores" env
[ "$(nproc)" -le 2 ] || start_row "2 cores" taskset -c 0,1
start_row "no installed fonts" env FONTCONFIG_FILE="$corpus/no-fonts.conf"
echo "(target: qolt <= 1.3 x the empty window)"
if [ $quick -eq 0 ]; then
    echo "peak memory: 10,000 files ${peak_10000} MB, 100,000 files ${peak_100000} MB" \
        "(x$(ratio "$peak_100000" "$peak_10000") for x10 the files)"
    echo
    echo "== advances: cheaper ways against the hinted load, every glyph of the corpus"
    "$build/bench/qolt-bench-advances" "${sources[@]}"
fi
