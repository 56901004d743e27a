#!/usr/bin/env bash
# Fuzzes the font reader for SECONDS (60 by default): builds build-fuzz/ with
# clang and the sanitizers, replays the committed regression files, writes a
# seed corpus from fixture fonts, then runs libFuzzer. Fails on any crash,
# hang, leak or sanitizer report.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
case $seconds in
'' | *[!0-9]*)
    echo "usage: $0 [SECONDS]" >&2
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

out=$top/build-fuzz
cmake -S "$top" -B "$out" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_COMPILER="$cxx" \
    -DQOLT_BUILD_FUZZ=ON -DQOLT_BUILD_TESTS=OFF -DQOLT_BUILD_BENCH=OFF >/dev/null
cmake --build "$out" -j"$(nproc)" --target qolt-fuzz-reader qolt-fuzz-reader-replay qolt-fuzz-seeds

# Every finding is fatal.
export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1:strict_string_checks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:abort_on_error=1:print_stacktrace=1
# The fuzz target writes each input to a scratch file: keep it in memory when
# the machine has a tmpfs, else inside the build.
scratch_root=$out
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_root=/dev/shm
scratch=$(mktemp -d "$scratch_root/qolt-fuzz.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
export TMPDIR=$scratch

regressions=$top/tests/fontfile/regressions
if [ -d "$regressions" ]; then
    echo "fuzz: replaying $regressions"
    "$out/fuzz/qolt-fuzz-reader-replay" "$regressions" >/dev/null
fi

seeds=$out/fuzz-seeds
rm -rf "$seeds"
real=()
for f in /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf \
    /usr/share/fonts/truetype/liberation2/LiberationSerif-Regular.ttf \
    /usr/share/fonts/opentype/ipafont-gothic/ipag.ttf; do
    [ -f "$f" ] && real+=("$f")
done
"$out/fuzz/qolt-fuzz-seeds" "$seeds" "${real[@]}"

corpus=$out/fuzz-corpus
# Findings of this run only; those of earlier runs stay beside it.
artifacts=$out/fuzz-artifacts/$(date +%Y%m%d-%H%M%S)
mkdir -p "$corpus" "$artifacts"
log=$out/fuzz.log
echo "fuzz: running for ${seconds}s (log: $log)"
status=0
"$out/fuzz/qolt-fuzz-reader" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -max_len=20000 -dict="$top/fuzz/reader.dict" -artifact_prefix="$artifacts/" \
    -print_final_stats=1 "$corpus" "$seeds" >"$log" 2>&1 || status=$?

found=$(find "$artifacts" -type f)
if [ "$status" -ne 0 ] || [ -n "$found" ] ||
    grep -qE 'ERROR: (Address|Leak|Undefined)Sanitizer|runtime error:|record breaks its rule' "$log"; then
    tail -n 80 "$log" >&2
    echo "fuzz: FAILED (libFuzzer exit status $status)" >&2
    while IFS= read -r f; do
        [ -n "$f" ] || continue
        echo "  finding: $f" >&2
        echo "    replay: $out/fuzz/qolt-fuzz-reader-replay '$f'" >&2
        echo "    keep:   cp '$f' '$regressions/'" >&2
    done <<<"$found"
    exit 1
fi
grep -E '^(Done|stat::)' "$log" || true
echo "fuzz: ${seconds}s clean"
