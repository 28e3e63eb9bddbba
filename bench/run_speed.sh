#!/usr/bin/env bash
# The figures of the search's speed and scale goals, each the median of a few runs made one
# after another, as a Markdown section on standard output.
#
#   bench/run_speed.sh CORPORA_DIR
#
# CORPORA_DIR holds corpora written by bench/make_corpus.py under these names:
#   duplicates   make_corpus.py -o DIR/duplicates duplicates
#   bytecopies   make_corpus.py -o DIR/bytecopies bytecopies
#   scale100k    make_corpus.py -o DIR/scale100k scale 100000
#   onesize20k   make_corpus.py -o DIR/onesize20k onesize 20000
#   onesize40k   make_corpus.py -o DIR/onesize40k onesize 40000
#   camera       make_corpus.py -o DIR/camera camera 200
#   onesize320_10k, _30k, _100k, _300k
#                make_corpus.py -o DIR/onesize320_10k onesize320 10000 (and so on)
#   nearclusters10k  make_corpus.py -o DIR/nearclusters10k nearclusters 10000
#   nearclusters100k make_corpus.py -o DIR/nearclusters100k nearclusters 100000
#   nearcamera   make_corpus.py -o DIR/nearcamera nearclusters 240 --size 4032x3024 --cluster-size 6
#   wallpapers   make_corpus.py -o DIR/wallpapers wallpapers 30
# A missing one is left out of the report.
#
# Environment:
#   VARNOCK_BUILD  build folder with src/cli/varnock-cli and bench/ (default: build)
#   BENCH_RUNS     runs of each measurement, the median is reported (default 3)
#   BENCH_CALM     wait before each measurement until fewer than this many cores are busy
#                  over one second (default 1.5), for at most BENCH_CALM_WAIT seconds (default 120)
#   BENCH_SLOW     set to 1 to add findimagedupes and the plain walk on the one-size corpus
#
# Nothing in the corpora is changed: every search is a dry run.
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPOSITORY=$(dirname "$BENCH_DIR")
# shellcheck source=common.sh
source "$BENCH_DIR/common.sh"
timing_settings
WALK=$BUILD/bench/bench_walk
READ_FLOOR=$BUILD/bench/bench_read_floor
DECODE_FLOOR=$BUILD/bench/bench_decode_floor

[[ $# -eq 1 && -d $1 ]] || fail "usage: run_speed.sh CORPORA_DIR"
CORPORA=$(realpath "$1")
for program in "$CLI" "$WALK" "$READ_FLOOR" "$DECODE_FLOOR"; do
    [[ -x $program ]] || fail "$program is missing: build with ninja -C $BUILD"
done
for command in /usr/bin/time djpeg rmlint jdupes; do
    command -v "$command" >/dev/null || fail "$command is missing (see bench/README.md)"
done

WORK=$(mktemp -d /tmp/varnock-speed.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# varnock-cli on every core, on one thread and the plain reference walk, on one corpus.
time_walks() {
    local prefix=$1 corpus=$2
    timed "$prefix-fast" /dev/null "$CLI" find --a "$corpus" --json
    timed "$prefix-one" /dev/null "$CLI" find --a "$corpus" --json --threads 1
    timed "$prefix-plain" /dev/null "$CLI" find --a "$corpus" --json --plain
}

walk_rows() {
    local prefix=$1 reference=$2
    row "$prefix-fast" "varnock-cli" "$reference"
    row "$prefix-one" "varnock-cli --threads 1" "$reference"
    row "$prefix-plain" "varnock-cli --plain" "$reference"
}

colliding_files() { "$CLI" catalog "$1" | size_colliding_paths >"$WORK/colliding.txt"; }

# How many files of each kind the delete events name, from the corpus manifest.
kinds_found() {
    /usr/bin/python3 - "$1/manifest.tsv" "$WORK/$2.out" <<'EOF'
import json, os, sys
manifest, output = sys.argv[1], sys.argv[2]
root = os.path.dirname(manifest)
kinds = {}
with open(manifest, encoding="utf-8") as lines:
    next(lines)
    for line in lines:
        path, kind = line.rstrip("\n").split("\t")[:2]
        kinds[os.path.join(root, path)] = kind
found = {}
with open(output, encoding="utf-8", errors="surrogateescape") as lines:
    for line in lines:
        event = json.loads(line)
        if event.get("event") != "delete":
            continue
        for side in ("kept", "deleted"):
            found.setdefault(kinds.get(event[side], "unknown"), set()).add(event[side])
total = {}
for kind in kinds.values():
    total[kind] = total.get(kind, 0) + 1
print(", ".join(f"{kind} {len(found.get(kind, ()))}/{total[kind]}"
                for kind in sorted(total) if kind not in ("distinct",)))
EOF
}

echo "## Speed and scale"
echo
echo "Made with \`bench/run_speed.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores," \
    "$(grep -m1 'model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')," \
    "$(awk '/MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo), Linux $(uname -r)," \
    "libjpeg-turbo $(dpkg-query -W -f '${Version}' libjpeg62-turbo 2>/dev/null || echo '?')," \
    "repository at $(git -C "$REPOSITORY" rev-parse --short HEAD)." \
    "Each figure is the median of $RUNS runs with the files warm in the page cache; the machine" \
    "is shared, and each row gives how many of its cores other work kept busy in the second" \
    "before the run. varnock-cli runs" \
    "\`find --a CORPUS --json\` (dry run, tolerance 32); \`--threads 1\` keeps it on one thread," \
    "\`--plain\` is the reference walk."

if [[ -d $CORPORA/scale100k ]]; then
    corpus=$CORPORA/scale100k
    warm_cache "$corpus"
    time_walks scale "$corpus"
    timed scale-floor /dev/null "$READ_FLOOR" "$corpus"
    echo
    echo "### 100,000 files of mostly distinct sizes (\`scale100k\`)"
    echo
    echo "Goal: at most 1.5× the bare walk that reads 4 KiB of each file."
    table_head "× read floor"
    walk_rows scale scale-floor
    row scale-floor "floor: walk + read 4 KiB of each .jpg" scale-floor
    echo
    same_output scale-plain scale-fast scale-one
fi

if [[ -d $CORPORA/duplicates ]]; then
    corpus=$CORPORA/duplicates
    warm_cache "$corpus"
    colliding_files "$corpus"
    time_walks dup "$corpus"
    timed dup-djpeg "$WORK/colliding.txt" xargs -d '\n' -r -n 1 djpeg -outfile /dev/null
    timed dup-decode "$WORK/colliding.txt" "$DECODE_FLOOR"
    (cd "$WORK" && timed dup-rmlint /dev/null rmlint -T df -o "json:$WORK/rmlint.json" "$corpus")
    timed dup-jdupes /dev/null jdupes -r -q "$corpus"
    if [[ ${BENCH_SLOW:-0} == 1 ]]; then
        find "$corpus" -iname '*.jpg' >"$WORK/files.txt"
        # A few runs: its wall time varies as much as varnock-cli's on a shared machine.
        RUNS=3 timed dup-findimagedupes "$WORK/files.txt" findimagedupes -- -
    fi
    echo
    echo "### Photographs with copies (\`duplicates\`)"
    echo
    echo "Goals: at most 0.6× decoding every size-colliding file once with djpeg on one core;"
    echo "at least 20× faster than findimagedupes; the re-encoded and brightened copies found."
    table_head "× djpeg floor"
    walk_rows dup dup-djpeg
    row dup-djpeg "floor: djpeg per size-colliding file ($(wc -l <"$WORK/colliding.txt") files)" dup-djpeg
    row dup-decode "floor: libjpeg-turbo decode of each, one process" dup-djpeg
    row dup-rmlint "rmlint -T df" dup-djpeg
    row dup-jdupes "jdupes -r" dup-djpeg
    if [[ -f $WORK/dup-findimagedupes.time ]]; then
        row dup-findimagedupes "findimagedupes (median of 3 runs)" dup-djpeg
        echo
        echo "findimagedupes takes $(ratio "$(wall dup-findimagedupes)" "$(wall dup-fast)")×" \
            "varnock-cli's wall time."
    fi
    echo
    echo "Files in varnock-cli's similar pairs, by kind: $(kinds_found "$corpus" dup-fast)." \
        "rmlint and jdupes group byte copies only (see the comparison tables)."
    same_output dup-plain dup-fast dup-one
fi

if [[ -d $CORPORA/bytecopies ]]; then
    corpus=$CORPORA/bytecopies
    warm_cache "$corpus"
    time_walks bc "$corpus"
    (cd "$WORK" && timed bc-rmlint /dev/null rmlint -T df -o "json:$WORK/rmlint.json" "$corpus")
    timed bc-jdupes /dev/null jdupes -r -q "$corpus"
    echo
    echo "### Byte copies only (\`bytecopies\`)"
    echo
    echo "Goal: within 1.5× of rmlint."
    table_head "× rmlint"
    walk_rows bc bc-rmlint
    row bc-rmlint "rmlint -T df" bc-rmlint
    row bc-jdupes "jdupes -r" bc-rmlint
    echo
    same_output bc-plain bc-fast bc-one
fi

if [[ -d $CORPORA/onesize20k && -d $CORPORA/onesize40k ]]; then
    echo
    echo "### One run of equal sizes (\`onesize20k\`, \`onesize40k\`: 640×480, 1 % copies)"
    echo
    echo "Goals: the comparison walk of 40,000 files, every sample built beforehand, at most 2.5×"
    echo "that of 20,000 files; peak memory growing linearly with the run. \`bench_walk\`"
    echo "catalogues the folder, builds every sample, then times the walk alone; peak memory is"
    echo "the process's after the samples and at the end."
    echo
    echo "| run | files | samples s | walk s | hits | deleted | peak after samples MiB | peak MiB | busy cores before |"
    echo "|---|---|---|---|---|---|---|---|---|"
    for size in 20k 40k; do
        corpus=$CORPORA/onesize$size
        warm_cache "$corpus"
        for tuning in "" "--threads 1"; do
            name=walk-$size${tuning:+-one}
            : >"$WORK/$name.runs"
            for ((run = 0; run < RUNS; ++run)); do
                before=$(calm_down)
                "$WALK" "$corpus" $tuning | sed "s/\$/ load=$before/" >>"$WORK/$name.runs"
            done
            # The run with the median walk time.
            awk '{ for (i = 1; i <= NF; ++i) { split($i, pair, "="); value[pair[1]] = pair[2] }
                   print value["walk_s"], $0 }' "$WORK/$name.runs" | sort -n |
                awk -v middle=$(((RUNS + 1) / 2)) 'NR == middle { $1 = ""; print }' >"$WORK/$name.line"
            awk -v label="bench_walk onesize$size${tuning:+ $tuning}" '{
                    for (i = 1; i <= NF; ++i) { split($i, pair, "="); value[pair[1]] = pair[2] }
                    printf "| %s | %s | %s | %s | %s | %s | %.0f | %.0f | %s |\n", label,
                           value["files"], value["samples_s"], value["walk_s"], value["hits"],
                           value["deleted"], value["peak_after_samples_kb"] / 1024,
                           value["peak_kb"] / 1024, value["load"] }' "$WORK/$name.line"
        done
    done
    walk_of() { awk '{ for (i = 1; i <= NF; ++i) { split($i, pair, "="); if (pair[1] == "walk_s") print pair[2] } }' "$WORK/$1.line"; }
    echo
    echo "Walk of 40,000 against 20,000: $(ratio "$(walk_of walk-40k)" "$(walk_of walk-20k)")×" \
        "on every core, $(ratio "$(walk_of walk-40k-one)" "$(walk_of walk-20k-one)")× on one thread."
    timed one20-fast /dev/null "$CLI" find --a "$CORPORA/onesize20k" --json
    timed one40-fast /dev/null "$CLI" find --a "$CORPORA/onesize40k" --json
    table_head "× 20,000 files"
    row one20-fast "varnock-cli, 20,000 files" one20-fast
    row one40-fast "varnock-cli, 40,000 files" one20-fast
    if [[ ${BENCH_SLOW:-0} == 1 ]]; then
        RUNS=1 timed one20-plain /dev/null "$CLI" find --a "$CORPORA/onesize20k" --json --plain
        row one20-plain "varnock-cli --plain, 20,000 files (one run)" one20-fast
        echo
        same_output one20-plain one20-fast
    fi
fi

if [[ -d $CORPORA/camera ]]; then
    corpus=$CORPORA/camera
    cores=$(nproc)
    warm_cache "$corpus"
    find "$corpus/" -name '*.jpg' | LC_ALL=C sort >"$WORK/camera.txt"
    timed cam-fast /dev/null "$CLI" find --a "$corpus" --json
    timed cam-two /dev/null "$CLI" find --a "$corpus" --json --threads 2
    timed cam-one /dev/null "$CLI" find --a "$corpus" --json --threads 1
    timed cam-decode "$WORK/camera.txt" "$DECODE_FLOOR"
    timed cam-entropy "$WORK/camera.txt" "$DECODE_FLOOR" --coefficients
    timed cam-skip "$WORK/camera.txt" "$DECODE_FLOOR" --skip
    echo
    echo "### Camera-size photos (\`camera\`: $(wc -l <"$WORK/camera.txt") files of 4032×3024)"
    echo
    echo "Goals: on every core and on 2, wall ≤ 1.5 × (one-thread wall / cores); CPU on every"
    echo "core ≤ 1.2 × one-thread CPU; one thread ≤ 0.5 × one full decode of every file; peak"
    echo "memory < 1024 MiB."
    table_head "× full decode"
    row cam-fast "varnock-cli ($cores threads)" cam-decode
    row cam-two "varnock-cli --threads 2" cam-decode
    row cam-one "varnock-cli --threads 1" cam-decode
    row cam-decode "floor: libjpeg-turbo decode of every file, one core" cam-decode
    row cam-entropy "floor: entropy decode only (jpeg_read_coefficients)" cam-decode
    row cam-skip "floor: entropy decode keeping nothing (skip every row)" cam-decode
    echo
    echo "Wall on every core against one thread / $cores:" \
        "$(ratio "$(wall cam-fast)" "$(awk -v w="$(wall cam-one)" -v n="$cores" 'BEGIN { print w / n }')")×;" \
        "on 2 threads against one thread / 2:" \
        "$(ratio "$(wall cam-two)" "$(awk -v w="$(wall cam-one)" 'BEGIN { print w / 2 }')")×;" \
        "CPU on every core against one thread: $(ratio "$(cpu cam-fast)" "$(cpu cam-one)")×;" \
        "one thread against the full decode: $(ratio "$(wall cam-one)" "$(wall cam-decode)")×;" \
        "entropy decode against the full decode: $(ratio "$(wall cam-entropy)" "$(wall cam-decode)")×" \
        "($(ratio "$(wall cam-skip)" "$(wall cam-decode)")× keeping nothing)."
    echo "Files in varnock-cli's similar pairs, by kind: $(kinds_found "$corpus" cam-fast)."
    same_output cam-one cam-fast cam-two
fi

onesize320=()
for size in 10k 30k 100k 300k; do
    [[ -d $CORPORA/onesize320_$size ]] && onesize320+=("$size")
done
if [[ ${#onesize320[@]} -gt 0 ]]; then
    echo
    echo "### One-size runs at scale (\`onesize320_*\`: 320×240 crops, 2 % copies)"
    echo
    echo "Goals: 100k/10k ≤ 11× and 300k/100k ≤ 3.3× in wall time, on every core and on one"
    echo "thread; the look-ups under a third of the one-thread walk at 100k; peak memory ≤ 4 KiB"
    echo "a file beyond the fixed budget. The look-ups are what the walk spends on the index:"
    echo "building it and proposing every later pair at once (\`bench_walk --index\`, the least of 5)."
    table_head "× 10k"
    for size in "${onesize320[@]}"; do
        corpus=$CORPORA/onesize320_$size
        warm_cache "$corpus"
        timed "o320-$size" /dev/null "$CLI" find --a "$corpus" --json
        timed "o320-$size-one" /dev/null "$CLI" find --a "$corpus" --json --threads 1
        row "o320-$size" "varnock-cli, $size files" o320-10k
        row "o320-$size-one" "varnock-cli --threads 1, $size files" o320-10k-one
    done
    for size in "${onesize320[@]}"; do
        "$WALK" "$CORPORA/onesize320_$size" --threads 1 >"$WORK/walk320-$size.txt"
        "$WALK" "$CORPORA/onesize320_$size" --threads 1 --index --repeat 5 >>"$WORK/walk320-$size.txt"
        awk -v size="$size" '{ for (i = 1; i <= NF; ++i) { split($i, pair, "="); value[pair[1]] = pair[2] } }
            END { printf "bench_walk %s, one thread: walk %s s, index build %s s, pairs proposed %s s (%.0f %% of the walk), %s candidates.\n",
                  size, value["walk_s"], value["index_build_s"], value["all_at_once_s"],
                  100 * (value["index_build_s"] + value["all_at_once_s"]) / value["walk_s"],
                  value["all_at_once_candidates"] }' \
            "$WORK/walk320-$size.txt"
        echo
    done
    kib_a_file() { awk -v a="$(field "$1" 3)" -v b="$(field "$2" 3)" -v n="$3" 'BEGIN { printf "%.2f", (a - b) / n }'; }
    if [[ -f $WORK/o320-100k.time ]]; then
        echo "100k/10k: $(ratio "$(wall o320-100k)" "$(wall o320-10k)")× on every core," \
            "$(ratio "$(wall o320-100k-one)" "$(wall o320-10k-one)")× on one thread; peak memory" \
            "$(kib_a_file o320-100k o320-10k 90000) KiB a file between 10k and 100k."
    fi
    if [[ -f $WORK/o320-300k.time ]]; then
        echo "300k/100k: $(ratio "$(wall o320-300k)" "$(wall o320-100k)")× on every core," \
            "$(ratio "$(wall o320-300k-one)" "$(wall o320-100k-one)")× on one thread; peak memory" \
            "$(kib_a_file o320-300k o320-100k 200000) KiB a file between 100k and 300k."
    fi
fi

# One corpus of near pictures: every core and one thread against one decode of every file.
near_section() {
    local name=$1 corpus=$2 title=$3 memory_goal=$4
    local cores files
    cores=$(nproc)
    warm_cache "$corpus"
    find "$corpus/" -iname '*.jpg' | LC_ALL=C sort >"$WORK/$name.txt"
    files=$(wc -l <"$WORK/$name.txt")
    timed "$name-fast" /dev/null "$CLI" find --a "$corpus" --json
    timed "$name-one" /dev/null "$CLI" find --a "$corpus" --json --threads 1
    timed "$name-decode" "$WORK/$name.txt" "$DECODE_FLOOR"
    echo
    echo "### $title"
    echo
    echo "Goals: one thread ≤ 1.1 × one libjpeg-turbo decode of every file on one core; on every"
    echo "core CPU ≤ 1.2 × the one-thread CPU and wall ≤ 1.5 × (one-thread wall / cores); $memory_goal."
    table_head "× full decode"
    row "$name-fast" "varnock-cli ($cores threads)" "$name-decode"
    row "$name-one" "varnock-cli --threads 1" "$name-decode"
    row "$name-decode" "floor: libjpeg-turbo decode of every file, one core" "$name-decode"
    echo
    echo "One thread against the full decode: $(ratio "$(cpu "$name-one")" "$(cpu "$name-decode")")× (CPU);" \
        "CPU on every core against one thread: $(ratio "$(cpu "$name-fast")" "$(cpu "$name-one")")×;" \
        "wall on every core against one thread / $cores:" \
        "$(ratio "$(wall "$name-fast")" "$(awk -v w="$(wall "$name-one")" -v n="$cores" 'BEGIN { print w / n }')")×;" \
        "peak memory $(awk -v kb="$(field "$name-fast" 3)" -v n="$files" 'BEGIN { printf "%.2f", kb / n }') KiB a file."
    echo
    grep -m 1 '"event":"pass","pass":1' "$WORK/$name-fast.out" || true
    same_output "$name-one" "$name-fast"
}

# Folder under CORPORA_DIR, short name, title and memory goal of each corpus of near pictures.
near_corpora=(
    "nearclusters10k|near10k|Clusters of near pictures (\`nearclusters10k\`: 10,000 files of 320×240)|peak memory ≤ 4 KiB a file"
    "nearclusters100k|near100k|Clusters of near pictures (\`nearclusters100k\`: 100,000 files of 320×240)|peak memory ≤ 4 KiB a file"
    "nearcamera|nearcam|Clusters of near camera-size photos (\`nearcamera\`: 240 files of 4032×3024)|peak memory < 1 GiB"
    "wallpapers|wallpapers|Wallpapers with many near copies (\`wallpapers\`: 2560×1600)|against the build before the full tests that compare as they decode (b58396c), wall on every core and one thread at most its (\`bench/run_alternating.sh\`)"
)
for entry in "${near_corpora[@]}"; do
    IFS='|' read -r folder name title goal <<<"$entry"
    if [[ -d $CORPORA/$folder ]]; then
        near_section "$name" "$CORPORA/$folder" "$title" "$goal"
    fi
done
