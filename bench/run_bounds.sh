#!/usr/bin/env bash
# The figures of the bounds on time and memory whatever the files, each the median of a few
# runs, as a Markdown section on standard output.
#
#   bench/run_bounds.sh CORPORA_DIR
#
# CORPORA_DIR holds corpora written by bench/make_corpus.py under these names:
#   damaged0       make_corpus.py -o DIR/damaged0 damaged 3000 --truncated 0
#   damaged300     make_corpus.py -o DIR/damaged300 damaged 3000 --truncated 300
#   camera_nocut   make_corpus.py -o DIR/camera_nocut camera 300
#   camera_cut     make_corpus.py -o DIR/camera_cut camera 300 --cut-percent 10
#   progressive8   make_corpus.py -o DIR/progressive8 progressive-scans 8
#   samebytes800   make_corpus.py -o DIR/samebytes800 samebytes 800
#   huge6          make_corpus.py -o DIR/huge6 huge 6
#   diamond20      make_corpus.py -o DIR/diamond20 diamond 20
# A missing one is left out of the report. The chains of folders for the trash are made here,
# once for each run, and trashed into a trash of their own (XDG_DATA_HOME in the work folder).
#
# Environment: VARNOCK_BUILD, BENCH_RUNS, BENCH_CALM and BENCH_CALM_WAIT as for run_speed.sh;
# BENCH_TIMEOUT ends a search after this many seconds (default 120); BENCH_CHAINS the lengths
# of the chains to trash (default "2000 12000").
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPOSITORY=$(dirname "$BENCH_DIR")
# shellcheck source=common.sh
source "$BENCH_DIR/common.sh"
timing_settings
TIMEOUT=${BENCH_TIMEOUT:-120}
CHAINS=${BENCH_CHAINS:-2000 12000}

[[ $# -eq 1 && -d $1 ]] || fail "usage: run_bounds.sh CORPORA_DIR"
CORPORA=$(realpath "$1")
[[ -x $CLI ]] || fail "$CLI is missing: build with ninja -C $BUILD"
command -v /usr/bin/time >/dev/null || fail "/usr/bin/time is missing (see bench/README.md)"

WORK=$(mktemp -d /tmp/varnock-bounds.XXXXXX)
trap 'rm -rf "$WORK"' EXIT

# find NAME CORPUS [OPTION...]: a dry run on every core under the time limit.
find_in() {
    local name=$1 corpus=$CORPORA/$2
    shift 2
    warm_cache "$corpus"
    timed "$name" /dev/null timeout "$TIMEOUT" "$CLI" find --a "$corpus" --json "$@"
}
have() { [[ -d $CORPORA/$1 ]]; }
deleted() { grep -c '"event":"delete"' "$WORK/$1.out" || true; }
mib_under() { awk -v peak="$(peak "$1")" -v limit="$2" 'BEGIN { print (peak < limit ? "met" : "not met") }'; }

echo "## Bounds"
echo
echo "Made with \`bench/run_bounds.sh\` on $(date -u '+%Y-%m-%d %H:%M UTC'): $(nproc) cores," \
    "repository at $(git -C "$REPOSITORY" rev-parse --short HEAD). Each figure is the median of" \
    "$RUNS runs of \`varnock-cli find --a CORPUS --json\` on every core (a dry run), ended after" \
    "$TIMEOUT s; each row gives how many cores other work kept busy in the second before it."

if have damaged0 && have damaged300; then
    find_in dam0 damaged0 --tolerance 96
    find_in dam300 damaged300 --tolerance 96
    table_head "× sound files"
    row dam0 "3,000 files of 1024×768 in pairs, none damaged" dam0
    row dam300 "the same with 300 truncated" dam0
    echo
    echo "Goal for 10 % damaged files: ≤ 1.5× the run without them;" \
        "$(ratio "$(wall dam300)" "$(wall dam0)")× here. Pairs found:" \
        "$(deleted dam0) and $(deleted dam300)."
fi

if have camera_nocut && have camera_cut; then
    find_in cam0 camera_nocut
    find_in cam30 camera_cut
    table_head "× sound files"
    row cam0 "330 files of 4032×3024, none cut" cam0
    row cam30 "the same pictures with 10 % cut in half" cam0
    echo
    echo "Goal: ≤ 1.5×; $(ratio "$(wall cam30)" "$(wall cam0)")× here."
fi

if have progressive8; then
    find_in prog progressive8
    table_head "pairs found"
    printf '%s' "$(row prog "8 progressive files of 4032×3024 with 490 scans each")" | sed 's/ |$//'
    echo " $(deleted prog) |"
    echo
    echo "The decoder refuses each file as damaged when its 101st scan begins."
fi

if have samebytes800; then
    find_in same samebytes800
    table_head "goal"
    printf '%s' "$(row same "800 files of 1024×768 and 1,000,000 bytes each")" | sed 's/ |$//'
    echo " < 256 MiB: $(mib_under same 256) |"
fi

if have huge6; then
    find_in huge huge6
    table_head "goal"
    printf '%s' "$(row huge "6 files of 12000×12000 in 3 near-duplicate pairs")" | sed 's/ |$//'
    echo " < 1536 MiB: $(mib_under huge 1536) |"
fi

if have diamond20; then
    find_in diamond diamond20
    table_head "goal"
    printf '%s' "$(row diamond "20 levels of two links to the next level")" | sed 's/ |$//'
    echo " well under 1 s |"
fi

trashed_count() { find "$WORK/xdg/Trash/info" -name '*.trashinfo' 2>/dev/null | wc -l || true; }
median_chain_row() {
    sort -n "$WORK/chain.runs" | awk -v middle=$(((RUNS + 1) / 2)) -v label="$1" 'NR == middle {
        printf "| %s | %d | %.2f | %.0f | %s |\n", label, $2, $1, ($1 > 0 ? $2 / $1 : 0), $3 }'
}

# The empty-subfolders job trashing a chain of same-named empty folders, a fresh chain each run.
# A chain deeper than PATH_MAX is passed over by the folder walk, so nothing of it is trashed.
echo
echo "| folders of one name | trashed | wall s | folders a second | busy cores before |"
echo "|---|---|---|---|---|"
for length in $CHAINS; do
    : >"$WORK/chain.runs"
    for ((run = 0; run < RUNS; ++run)); do
        rm -rf "$WORK/chain" "$WORK/xdg"
        mkdir -p "$WORK/xdg"
        "$BENCH_DIR/make_corpus.py" -o "$WORK/chain" trashchain "$length" >/dev/null
        before=$(calm_down)
        XDG_DATA_HOME=$WORK/xdg /usr/bin/time -f '%e' -o "$WORK/chain.one" \
            "$CLI" empty-subfolders "$WORK/chain" --delete >/dev/null 2>&1 ||
            note "empty-subfolders exited with $?"
        echo "$(tail -n 1 "$WORK/chain.one") $(trashed_count) $before" >>"$WORK/chain.runs"
    done
    median_chain_row "a chain of $length (\`empty-subfolders --delete\`)"
    # The trash's own cost: as many folders of one name, each in a parent of its own, trashed
    # by one gio process.
    if command -v gio >/dev/null; then
        : >"$WORK/chain.runs"
        for ((run = 0; run < RUNS; ++run)); do
            rm -rf "$WORK/chain" "$WORK/xdg"
            mkdir -p "$WORK/xdg"
            for ((folder = 0; folder < length; ++folder)); do
                mkdir -p "$WORK/chain/p$folder/x"
            done
            before=$(calm_down)
            (cd "$WORK/chain" && XDG_DATA_HOME=$WORK/xdg /usr/bin/time -f '%e' -o "$WORK/chain.one" \
                gio trash p*/x) || note "gio trash exited with $?"
            echo "$(tail -n 1 "$WORK/chain.one") $(trashed_count) $before" >>"$WORK/chain.runs"
        done
        median_chain_row "$length side by side (\`gio trash\`)"
    fi
done
