#!/usr/bin/env bash
# One search through the real main window on scale corpora of several sizes, beside
# varnock-cli find on the same corpora, and a Markdown section on standard output: how long the
# window thread went without handling its events, how long the job's blocking calls took to be
# served, and peak memory against the number of files.
#
#   bench/run_window_load.sh CORPUS_ROOT
#
# CORPUS_ROOT is a folder outside the repository holding scaleN folders written by
# make_corpus.py; the missing ones are written first. Nothing in a corpus is changed: the
# window's trash only counts what it is handed, and varnock-cli runs without --delete.
#
# Environment:
#   WINDOW_LOAD_SIZES  corpus sizes (default "25000 50000 100000")
#   WINDOW_LOAD_RUNS   window runs per corpus (default 3)
#   BUILD_DIR          build folder (default REPOSITORY/build-load, configured with the GUI)
#   BENCH_TIMEOUT      seconds one run may take (default 300)
#   BENCH_HEAPTRACK    0 skips the heaptrack run of the window per corpus (default 1 when installed)
#   BENCH_XVFB         0 skips the run on a virtual X display (default 1 when xvfb-run is installed)
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPOSITORY=$(dirname "$BENCH_DIR")
# shellcheck source=common.sh
source "$BENCH_DIR/common.sh"
SIZES=${WINDOW_LOAD_SIZES:-25000 50000 100000}
RUNS=${WINDOW_LOAD_RUNS:-3}
BUILD_DIR=${BUILD_DIR:-$REPOSITORY/build-load}
TIMEOUT=${BENCH_TIMEOUT:-300}
HEAPTRACK=${BENCH_HEAPTRACK:-1}
XVFB=${BENCH_XVFB:-1}
PYTHON=/usr/bin/python3

[[ $# -eq 1 ]] || fail "usage: run_window_load.sh CORPUS_ROOT"
mkdir -p "$1"
ROOT=$(realpath "$1")
[[ $ROOT != "$REPOSITORY" && $ROOT != "$REPOSITORY"/* ]] ||
    fail "$ROOT is inside the repository; keep the corpora elsewhere"
command -v heaptrack >/dev/null && command -v heaptrack_print >/dev/null || HEAPTRACK=0
command -v xvfb-run >/dev/null || XVFB=0
[[ -x /usr/bin/time ]] || fail "GNU time is missing: apt-get install time"

# Corpora: written once, then reused.
for size in $SIZES; do
    corpus=$ROOT/scale$size
    [[ -f $corpus/corpus.json ]] && continue
    [[ ! -e $corpus ]] || [[ -z $(ls -A "$corpus") ]] ||
        fail "$corpus exists but is no finished corpus; remove it and run again"
    note "writing $corpus"
    "$PYTHON" "$BENCH_DIR/make_corpus.py" -o "$corpus" scale "$size" >&2
done

note "building in $BUILD_DIR"
[[ -f $BUILD_DIR/build.ninja ]] ||
    cmake -S "$REPOSITORY" -B "$BUILD_DIR" -G Ninja -DVARNOCK_GUI=ON >&2
ninja -C "$BUILD_DIR" bench_window_load varnock-cli >&2
commit=$(git -C "$REPOSITORY" rev-parse --short HEAD)
# Other people's work in progress is part of what was built.
changed_files=$(git -C "$REPOSITORY" status --porcelain -- src | wc -l)
changed_folders=$(git -C "$REPOSITORY" status --porcelain -- src | awk '{ print $2 }' |
    xargs -r -n 1 dirname | sort -u | tr '\n' ' ' | sed 's/ $//')
WINDOW_BENCH=$BUILD_DIR/bench/bench_window_load
CLI=$BUILD_DIR/src/cli/varnock-cli

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT

# The value of KEY in a key=value file.
value() { sed -n "s/^$1=//p" "$2" | head -n 1; }
mebibytes() { awk -v kb="$1" 'BEGIN { printf "%.1f", kb / 1024 }'; }
# The longest round trip of the job's calls, "name (N ms)", from the call_ lines.
longest_round_trip() {
    sed -n 's/^call_\([A-Za-z]*\)=.*longest \([0-9.]*\) ms.*/\2 \1/p' "$1" | sort -rn |
        head -n 1 | awk '{ printf "%s (%s ms)", $2, $1 }'
}
# heaptrack_print's peak heap ("13.65M") in MiB.
heap_peak_mebibytes() {
    heaptrack_print -f "$1" --print-peaks 0 --print-allocators 0 --print-temporary 0 \
        --print-leaks 0 2>/dev/null | sed -n 's/^peak heap memory consumption: //p' |
        awk '{ n = $1 + 0; u = substr($1, length($1));
               if (u == "K") n /= 1024; else if (u == "G") n *= 1024; else if (u != "M") n /= 1048576;
               printf "%.1f", n }'
}
run_window() {
    local corpus=$1 output=$2
    QT_QPA_PLATFORM=offscreen timeout "$TIMEOUT" "$WINDOW_BENCH" "$corpus" >"$output" \
        2>"$output.err" || fail "bench_window_load failed on $corpus: $(tail -n 3 "$output.err")"
}

load_before=$(cut -d' ' -f1-3 /proc/loadavg)
for size in $SIZES; do
    corpus=$ROOT/scale$size
    note "scale$size: warming the page cache"
    warm_cache "$corpus"
    for run in $(seq 1 "$RUNS"); do
        note "scale$size: window run $run"
        run_window "$corpus" "$WORK/window-$size-$run"
    done
    note "scale$size: varnock-cli find"
    /usr/bin/time -f "%e %M" -o "$WORK/cli-$size.time" timeout "$TIMEOUT" \
        "$CLI" find --a "$corpus" >/dev/null 2>"$WORK/cli-$size.err" ||
        fail "varnock-cli find failed on $corpus: $(tail -n 3 "$WORK/cli-$size.err")"
    if [[ $HEAPTRACK == 1 ]]; then
        note "scale$size: window under heaptrack"
        QT_QPA_PLATFORM=offscreen timeout "$TIMEOUT" heaptrack -o "$WORK/heaptrack-$size" \
            "$WINDOW_BENCH" "$corpus" >"$WORK/heap-$size.out" 2>&1 ||
            fail "heaptrack run failed on $corpus"
    fi
done
largest=$(echo "$SIZES" | tr ' ' '\n' | sort -n | tail -n 1)
smallest=$(echo "$SIZES" | tr ' ' '\n' | sort -n | head -n 1)
if [[ $XVFB == 1 ]]; then
    note "scale$largest: window on a virtual X display"
    QT_QPA_PLATFORM=xcb timeout "$TIMEOUT" xvfb-run -a -s "-screen 0 1280x1024x24" \
        "$WINDOW_BENCH" "$ROOT/scale$largest" >"$WORK/xvfb" 2>"$WORK/xvfb.err" ||
        fail "bench_window_load failed on a virtual X display: $(tail -n 3 "$WORK/xvfb.err")"
fi
load_after=$(cut -d' ' -f1-3 /proc/loadavg)

cpu_model=$(grep -m 1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
build_type=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$BUILD_DIR/CMakeCache.txt")

echo "## Window responsiveness and memory under load"
echo
echo "- Machine: $(nproc) cores, $cpu_model, $memory memory, $(uname -sr); load average" \
    "$load_before before, $load_after after."
uncommitted=""
[[ $changed_files -eq 0 ]] ||
    uncommitted=", with uncommitted changes to $changed_files files in $changed_folders"
echo "- Source: commit $commit$uncommitted; build ${build_type:-RelWithDebInfo}."
echo "- Command: \`bench/run_window_load.sh $ROOT\` (corpora: \`bench/make_corpus.py -o" \
    "$ROOT/scaleN scale N\` for N in $SIZES; page cache warm)."
echo
echo "The real main window on the offscreen platform, list A holding the corpus folder as its one"
echo "ticked row, the default settings (Ｄｉｆｆ＜３２, inside A \"古い方削除\", inside B \"何もしない\","
echo "A against B \"Ｂの方削除\"), Start pressed, and the window's trash only counting what it is"
echo "handed (a dry run: the job decides as in a real one, nothing moves). A timer firing every"
echo "1 ms on the window thread measures the gaps between its timeouts until the busy flag falls;"
echo "the goal is a longest gap under 100 ms. \"Served\" is the longest time the window thread"
echo "spent on one blocking call of the job; \"round trip\" is the longest such call as the job"
echo "thread saw it, waiting included."
echo
echo "| files | run | catalogued | recycled | wall s | longest gap ms | p99 gap ms | gaps > 100 ms | longest event on the window thread | longest call served ms | longest round trip |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---|---:|---|"
print_window_row() {
    local label=$1 run=$2 file=$3
    echo "| $label | $run | $(value files_catalogued "$file") | $(value recycled_dry_run "$file") |" \
        "$(value wall_seconds "$file") | $(value longest_gap_ms "$file") |" \
        "$(value p99_gap_ms "$file") | $(value gaps_over_100_ms "$file") |" \
        "$(value longest_event "$file") ($(value longest_event_ms "$file") ms) |" \
        "$(value longest_call_served_ms "$file") | $(longest_round_trip "$file") |"
}
for size in $SIZES; do
    for run in $(seq 1 "$RUNS"); do
        print_window_row "$size" "$run" "$WORK/window-$size-$run"
    done
done
[[ $XVFB == 1 ]] && print_window_row "$largest (X display)" 1 "$WORK/xvfb"
echo
echo "The job's calls onto the window thread, $largest files, run 1:"
echo
echo "| call | calls | longest round trip ms | total ms |"
echo "|---|---:|---:|---:|"
sed -n 's/^call_\([A-Za-z]*\)=\([0-9]*\) calls, longest \([0-9.]*\) ms, total \([0-9.]*\) ms$/| \1 | \2 | \3 | \4 |/p' \
    "$WORK/window-$largest-1"
echo

record_bytes=$(value catalogue_record_bytes "$WORK/window-$largest-1")
echo "Memory (window: run 1; \"catalogue\" is the catalogue's own per-file sequences, $record_bytes"
echo "bytes a file, at the capacity they reach by appending; heap peak of the window from heaptrack):"
echo
echo "| files | window peak RSS MiB | before Start MiB | growth during the job MiB | catalogue MiB | growth less catalogue MiB | heap peak MiB | varnock-cli peak RSS MiB | varnock-cli wall s |"
echo "|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
declare -A WINDOW_PEAK CLI_PEAK HEAP_PEAK
for size in $SIZES; do
    file=$WORK/window-$size-1
    peak=$(value peak_resident_kb "$file")
    before=$(value resident_before_start_kb "$file")
    catalogue_kb=$(awk -v b="$(value catalogue_bytes "$file")" 'BEGIN { printf "%d", b / 1024 }')
    read -r cli_wall cli_peak <"$WORK/cli-$size.time"
    heap="–"
    if [[ $HEAPTRACK == 1 ]]; then
        heap=$(heap_peak_mebibytes "$(ls "$WORK/heaptrack-$size".*)")
    fi
    echo "| $size | $(mebibytes "$peak") | $(mebibytes "$before") |" \
        "$(mebibytes $((peak - before))) | $(mebibytes "$catalogue_kb") |" \
        "$(mebibytes $((peak - before - catalogue_kb))) | $heap | $(mebibytes "$cli_peak") |" \
        "$cli_wall |"
    WINDOW_PEAK[$size]=$peak
    CLI_PEAK[$size]=$cli_peak
    HEAP_PEAK[$size]=$heap
done
echo
# Bytes a file between the smallest and the largest corpus, from two figures in KiB.
per_file() {
    awk -v low="$1" -v high="$2" -v files=$((largest - smallest)) \
        'BEGIN { printf "%.0f", (high - low) * 1024 / files }'
}
heap_slope=""
if [[ $HEAPTRACK == 1 ]]; then
    heap_slope=", heap peak $(per_file "$(awk -v m="${HEAP_PEAK[$smallest]}" 'BEGIN { print m * 1024 }')" \
        "$(awk -v m="${HEAP_PEAK[$largest]}" 'BEGIN { print m * 1024 }')") bytes"
fi
catalogue_per_file=$(awk -v b="$(value catalogue_bytes "$WORK/window-$largest-1")" \
    -v files="$largest" 'BEGIN { printf "%.0f", b / files }')
echo "From $smallest to $largest files, per added file: window peak RSS" \
    "$(per_file "${WINDOW_PEAK[$smallest]}" "${WINDOW_PEAK[$largest]}") bytes, varnock-cli peak" \
    "RSS $(per_file "${CLI_PEAK[$smallest]}" "${CLI_PEAK[$largest]}") bytes$heap_slope. The" \
    "catalogue's records are $record_bytes bytes a file, $catalogue_per_file at the capacity of its" \
    "sequences."
