#!/usr/bin/env bash
# Keeps the tree as clean as it is: clang-format over the tracked sources,
# clang-tidy (the root's .clang-tidy, every warning an error) over the
# program's own sources, and the layer rules. Needs a build first (the
# compile database build/compile_commands.json; tools/build.sh makes it).
# QOLT_BUILD_DIR names another build folder; QOLT_LINT_JOBS the number of
# clang-tidy runs at once (the processors by default).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${QOLT_BUILD_DIR:-$top/build}
jobs=${QOLT_LINT_JOBS:-$(nproc)}
cd "$top"
failed=0

# --- Format ---------------------------------------------------------------
mapfile -t sources < <(git ls-files -- '*.cpp' '*.h')
if ! clang-format --dry-run -Werror "${sources[@]}"; then
    echo "lint: clang-format would change the files above (clang-format -i FILE)" >&2
    failed=1
fi

# --- Layers ---------------------------------------------------------------
# Prints the includes of the folders' tracked sources that match the pattern;
# fails when there are any.
forbid() {
    local what=$1 pattern=$2
    shift 2
    local hits
    hits=$(git grep -n -E "^[[:space:]]*#[[:space:]]*include[[:space:]]*$pattern" -- "$@" || true)
    if [ -n "$hits" ]; then
        echo "lint: $what:" >&2
        echo "$hits" >&2
        failed=1
    fi
}
parts='(app|document|view|dialogs|fontfile)'
# The program's own classes see the framework's types; the machine's
# services (Qt, fontconfig, FreeType, POSIX) are the framework's and the
# platform's.
forbid "a header of Qt or of the machine in the program's own folders" \
    '<(Q[A-Za-z0-9_]*(/[^>]*)?|fontconfig/[^>]*|ft2build\.h|hb[^>]*\.h|fribidi[^>]*|unistd\.h|fcntl\.h|sys/[^>]*|dirent\.h|pthread\.h)>' \
    app document view dialogs fontfile
forbid "the framework or the resources including one of the program's own folders" \
    "\"(\\.\\./)*$parts/" framework resources
forbid "the platform including a folder above it" \
    "\"(\\.\\./)*($parts|framework|resources)/" platform

# No include cycle in the platform or the font-file reader (a header and its
# source counted as one): each piece stands above the ones it includes.
if ! python3 tools/include_cycles.py platform fontfile >&2; then
    echo "lint: the include cycles above (tools/include_cycles.py lists them)" >&2
    failed=1
fi

# --- clang-tidy -----------------------------------------------------------
# The program's sources (not the tests, benchmarks or fuzz targets), with the
# headers of the folders they include. A file's clean result is kept under
# the hash of what the compiler sees (its text with every header it includes,
# comments and all, and its flags), the check set and the tool, so a file is
# checked again only when something it depends on changed.
database="$build/compile_commands.json"
if [ ! -f "$database" ]; then
    echo "lint: no $database: build first (tools/build.sh)" >&2
    exit 1
fi
cache="$build/lint-cache"
mkdir -p "$cache"
# One "KEY FILE" line for each source without a clean result yet, then the
# number of sources.
stale=$(python3 - "$database" "$top" "$cache" "$jobs" <<'EOF'
import concurrent.futures, hashlib, json, os, shlex, subprocess, sys
database, top, cache, jobs = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
folders = ("app", "document", "view", "dialogs", "fontfile", "framework", "platform",
           "resources", "tools")
common = hashlib.sha256()
common.update(subprocess.run(["clang-tidy", "--version"], capture_output=True, check=True).stdout)
common.update(open(os.path.join(top, ".clang-tidy"), "rb").read())
def key(entry):
    args = entry.get("arguments") or shlex.split(entry["command"])
    flags, skip = [], False
    for a in args:
        if skip:
            skip = False
        elif a == "-o":
            skip = True
        elif a != "-c":
            flags.append(a)
    # Includes resolved and conditions decided, comments and macros kept
    # (GCC's fast way, else the whole preprocessing with comments).
    for extra in (["-E", "-fdirectives-only"], ["-E", "-C"]):
        run = subprocess.run(flags + extra, cwd=entry["directory"], capture_output=True)
        if run.returncode == 0:
            break
    run.check_returncode()
    text = run.stdout
    h = common.copy()
    h.update("\0".join(flags).encode())
    h.update(text)
    return h.hexdigest()
units = {}
for entry in json.load(open(database)):
    rel = os.path.relpath(entry["file"], top)
    if rel.split(os.sep)[0] in folders and rel.endswith(".cpp"):
        units[entry["file"]] = entry
with concurrent.futures.ThreadPoolExecutor(jobs) as pool:
    for path, k in zip(units, pool.map(key, units.values())):
        if not os.path.exists(os.path.join(cache, k + ".ok")):
            print(k, path)
print(len(units))
EOF
)
units=$(tail -n 1 <<<"$stale")
stale=$(sed '$d' <<<"$stale")
tidy_one() {
    local log
    log=$(mktemp)
    if clang-tidy -p "$(dirname "$database")" --quiet --warnings-as-errors='*' "$2" >"$log" 2>&1; then
        touch "$cache/$1.ok"
        rm -f "$log"
        return 0
    fi
    grep -v -E '^[0-9]+ warnings? (and [0-9]+ errors? )?generated\.$' "$log" >&2 || true
    rm -f "$log"
    return 1
}
export -f tidy_one
export database cache
if [ -n "$stale" ] && ! xargs -P "$jobs" -L 1 bash -c 'tidy_one "$@"' _ <<<"$stale"; then
    echo "lint: clang-tidy found the faults above" >&2
    failed=1
fi

if [ "$failed" -ne 0 ]; then
    exit 1
fi
echo "lint: clean (${#sources[@]} files formatted, $units checked by clang-tidy, layers kept)"
