#!/usr/bin/env bash
# Fuzzes one target for SECONDS (60 by default): "reader" (the font reader
# alone) or "drop" (reader, font table, sample font, measuring and drawing).
# Builds build-fuzz/ with clang and the sanitizers, replays the committed
# regression files, writes a seed corpus from fixture fonts, then runs
# libFuzzer. Fails on any crash, hang, leak or sanitizer report.
#   fuzz/run.sh [reader|drop] [SECONDS] [LIBFUZZER-FLAG...]
# (a lone number fuzzes the reader). Further flags go to libFuzzer, e.g.
# -fork=2 -ignore_crashes=1 -ignore_timeouts=1 for a long run that keeps
# going after a finding.
# FUZZ_LOG names the log (default build-fuzz/fuzz-TARGET.log); FUZZ_BUILD the
# build folder (default build-fuzz/; a long run keeps its own, so that
# rebuilding meanwhile leaves its programs alone).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
target=reader
case ${1:-} in
reader | drop)
    target=$1
    shift
    ;;
esac
seconds=${1:-60}
[ $# -gt 0 ] && shift
case $seconds in
'' | *[!0-9]*)
    echo "usage: $0 [reader|drop] [SECONDS]" >&2
    exit 2
    ;;
esac

"$top/tools/setup.sh"

cxx=
for c in clang++ clang++-14; do
    if command -v "$c" >/dev/null; then
        cxx=$(command -v "$c")
        break
    fi
done
if [ -z "$cxx" ]; then
    echo "fuzz: clang++ not found (tools/setup.sh installs clang)" >&2
    exit 1
fi

out=${FUZZ_BUILD:-$top/build-fuzz}
# Two runs may start together (CI, or a long run of each target): one build
# at a time.
mkdir -p "$out"
exec 9>"$out/.lock"
flock 9
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DQOLT_BUILD_FUZZ=ON -DQOLT_BUILD_TESTS=OFF -DQOLT_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target "qolt-fuzz-$target" "qolt-fuzz-$target-replay" \
    qolt-fuzz-seeds
flock -u 9

# Every finding is fatal.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
export QT_QPA_PLATFORM=offscreen
# The fuzz target writes each input to a scratch file: keep it in memory when
# the machine has a tmpfs, else inside the build.
scratch_root=$out
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/qolt-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

# Files that once misbehaved: the reader's regressions go through both
# targets, the drawing path's through the drop target.
regressions=("$top/tests/fontfile/regressions")
[ "$target" = drop ] && regressions+=("$top/tests/platform/regressions")
for dir in "${regressions[@]}"; do
    [ -d "$dir" ] || continue
    echo "fuzz: replaying $dir"
    "$out/fuzz/qolt-fuzz-$target-replay" "$dir" >/dev/null
done

seeds=$out/fuzz-seeds-$target
rm -rf "$seeds"
real=()
for f in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf \
    /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf \
    /usr/share/fonts/opentype/freefont/FreeSerif.otf; do
    [ -f "$f" ] && real+=("$f")
done
"$out/fuzz/qolt-fuzz-seeds" "$seeds" "${real[@]}"
# The seeds whole, before the fuzzer cuts them to its length: the largest
# collection is longer than that.
echo "fuzz: replaying the seeds"
"$out/fuzz/qolt-fuzz-$target-replay" "$seeds" >/dev/null

corpus=$out/fuzz-corpus-$target
# Findings of this run only; those of earlier runs stay beside it.
artifacts=$out/fuzz-artifacts/$target-$(date +%Y%m%d-%H%M%S)-$$
mkdir -p "$corpus" "$artifacts"
log=${FUZZ_LOG:-$out/fuzz-$target.log}
# Whole fonts with outlines are larger than a naming table.
max_len=20000
[ "$target" = drop ] && max_len=65536
echo "fuzz: $target for ${seconds}s (log: $log)"
status=0
"$out/fuzz/qolt-fuzz-$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len="$max_len" -dict="$top/fuzz/reader.dict" -artifact_prefix="$artifacts/" \
    -print_final_stats=1 "$@" "$corpus" "$seeds" >"$log" 2>&1 || status=$?

found=$(find "$artifacts" -type f)
if [ "$status" -ne 0 ] || [ -n "$found" ] ||
    grep -qE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|breaks its rule' "$log"; then
    tail -n 80 "$log" >&2
    echo "fuzz: $target FAILED (libFuzzer exit status $status)" >&2
    keep=${regressions[-1]}
    while IFS= read -r f; do
        [ -n "$f" ] || continue
        echo "  finding: $f" >&2
        echo "    replay: $out/fuzz/qolt-fuzz-$target-replay '$f'" >&2
        echo "    keep:   cp '$f' '$keep/<what-it-shows>'" >&2
    done <<<"$found"
    exit 1
fi
grep -E '^(Done|stat::)' "$log" || true
echo "fuzz: $target ${seconds}s clean"
