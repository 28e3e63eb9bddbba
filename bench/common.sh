# Helpers shared by the benchmark scripts; sourced, not run.

# Messages name the script that sourced this file.
fail() {
    echo "${0##*/}: $*" >&2
    exit 1
}
note() { echo "${0##*/}: $*" >&2; }

# Reads every file below a folder, so that the runs after find it in the page cache.
warm_cache() { find "$1" -type f -print0 | xargs -0 cat >/dev/null; }

# From `varnock-cli catalog` output on standard input, the paths whose pixel size another file
# shares, sorted: the only files a pixel comparison decodes.
size_colliding_paths() {
    awk -F '\t' 'NF == 3 { key = $1 "x" $2; count[key]++; path[NR] = $3; size[NR] = key }
                 END { for (i in path) if (count[size[i]] > 1) print path[i] }' |
        LC_ALL=C sort
}

# Installs Debian packages, reading the package lists first where a fresh machine has none.
apt_install() {
    export DEBIAN_FRONTEND=noninteractive
    apt-get install -y -q "$@" >&2 || { apt-get update -q >&2 && apt-get install -y -q "$@" >&2; }
}

# Timing shared by run_speed.sh and run_bounds.sh: the sourcing script sets REPOSITORY and WORK
# (a scratch folder) and calls timing_settings (see run_speed.sh's header for the environment).

# The build to time and how: BUILD, CLI, RUNS, CALM and CALM_WAIT.
# shellcheck disable=SC2034 # read by the sourcing script and by calm_down
timing_settings() {
    BUILD=${VARNOCK_BUILD:-$REPOSITORY/build}
    CLI=$BUILD/src/cli/varnock-cli
    RUNS=${BENCH_RUNS:-3}
    CALM=${BENCH_CALM:-1.5}
    CALM_WAIT=${BENCH_CALM_WAIT:-120}
}

# Cores busy over the last second, from /proc/stat: other work on a shared machine slows every
# figure, and the load average would count this script's own runs for a minute after.
busy_cores() {
    local before after
    before=$(head -1 /proc/stat)
    sleep 1
    after=$(head -1 /proc/stat)
    awk -v before="$before" -v after="$after" -v cores="$(nproc)" 'BEGIN {
        split(before, b); split(after, a); total = 0
        for (i = 2; i <= 9; ++i) total += a[i] - b[i]
        idle = (a[5] - b[5]) + (a[6] - b[6])
        printf "%.1f", (total > 0 ? cores * (total - idle) / total : 0) }'
}

# Waits a while for other work to pass; prints how many cores were busy when it stopped waiting.
calm_down() {
    local waited=0 busy
    busy=$(busy_cores)
    while awk -v busy="$busy" -v calm="$CALM" 'BEGIN { exit !(busy >= calm) }' &&
        [[ $waited -lt $CALM_WAIT ]]; do
        sleep 4
        waited=$((waited + 5))
        busy=$(busy_cores)
    done
    echo "$busy"
}

# timed NAME INPUT COMMAND...: runs COMMAND RUNS times with INPUT on standard input; NAME.time
# gets "wall user+system peak_KiB busy_cores_before" of the run with the median wall time, NAME.out the
# output of the last run.
timed() {
    local name=$1 input=$2
    shift 2
    : >"$WORK/$name.runs"
    for ((run = 0; run < RUNS; ++run)); do
        local before
        before=$(calm_down)
        /usr/bin/time -f '%e %U %S %M' -o "$WORK/$name.one" "$@" <"$input" >"$WORK/$name.out" \
            2>/dev/null ||
            note "$name exited with $?"
        # GNU time writes "Command exited with non-zero status N" above its figures.
        tail -n 1 "$WORK/$name.one" |
            awk -v load="$before" '{ printf "%.2f %.2f %d %s\n", $1, $2 + $3, $4, load }' \
                >>"$WORK/$name.runs"
    done
    sort -n "$WORK/$name.runs" | awk -v middle=$(((RUNS + 1) / 2)) 'NR == middle' >"$WORK/$name.time"
}

field() { awk -v column="$2" '{ print $column }' "$WORK/$1.time"; }
wall() { field "$1" 1; }
cpu() { field "$1" 2; }
peak() { awk '{ printf "%.0f", $3 / 1024 }' "$WORK/$1.time"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (b > 0) printf "%.2f", a / b; else print "—" }'; }
row() { # NAME LABEL [REFERENCE]
    local reference=${3:-}
    printf '| %s | %s | %s | %s | %s |' "$2" "$(wall "$1")" "$(cpu "$1")" "$(peak "$1")" \
        "$(field "$1" 4)"
    if [[ -n $reference ]]; then
        printf ' %s× |\n' "$(ratio "$(wall "$1")" "$(wall "$reference")")"
    else
        printf ' |\n'
    fi
}
table_head() {
    echo
    echo "| run | wall s | CPU s | peak MiB | busy cores before | $1 |"
    echo "|---|---|---|---|---|---|"
}

# The plain walk, the fast one on one thread and on every core must print the same.
same_output() {
    local first=$1
    shift
    for other in "$@"; do
        cmp -s "$WORK/$first.out" "$WORK/$other.out" || {
            echo "**$other printed other results than $first.**"
            return
        }
    done
    echo "The outputs of $* and $first are identical byte for byte."
}
