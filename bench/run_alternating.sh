#!/usr/bin/env bash
# Two builds' varnock-cli on one corpus, one run of each by turns, so that both meet the same
# load on a shared machine; a Markdown table of medians on standard output.
#
#   bench/run_alternating.sh BUILD_A BUILD_B CORPUS [OPTIONS...]
#
# BUILD_A and BUILD_B are build folders with src/cli/varnock-cli. Each OPTIONS word is one
# setting to time, "-" for none (default: "- --threads=1", every core and one thread); the
# outputs of both builds must be identical for each.
#
# Environment: BENCH_RUNS (default 5), BENCH_CALM and BENCH_CALM_WAIT as for run_speed.sh;
# BENCH_OUTPUT_FILTER, a sed script both outputs go through before they are compared, for builds
# whose outputs differ only in a field one of them lacks (for example 's/,"by":"[a-z]*"//').
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPOSITORY=$(dirname "$BENCH_DIR")
# shellcheck source=common.sh
source "$BENCH_DIR/common.sh"
timing_settings
RUNS=${BENCH_RUNS:-5}

[[ $# -ge 3 && -d $3 ]] || fail "usage: run_alternating.sh BUILD_A BUILD_B CORPUS [OPTIONS...]"
builds=("$1" "$2")
corpus=$(realpath "$3")
shift 3
settings=("$@")
[[ ${#settings[@]} -gt 0 ]] || settings=(- --threads=1)
for build in "${builds[@]}"; do
    [[ -x $build/src/cli/varnock-cli ]] || fail "$build/src/cli/varnock-cli is missing"
done

WORK=$(mktemp -d /tmp/varnock-alternating.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
warm_cache "$corpus"

for ((run = 0; run < RUNS; ++run)); do
    for setting in "${settings[@]}"; do
        for side in 0 1; do
            name=$side${setting//[^a-z0-9]/_}
            option=()
            [[ $setting == - ]] || option=("${setting/=/ }")
            before=$(calm_down)
            # shellcheck disable=SC2068 # the option splits into its name and value
            /usr/bin/time -f '%e %U %S %M' -o "$WORK/one" "${builds[$side]}/src/cli/varnock-cli" \
                find --a "$corpus" --json ${option[@]} >"$WORK/$name.out" 2>/dev/null ||
                note "${builds[$side]} $setting exited with $?"
            tail -n 1 "$WORK/one" | awk -v load="$before" -v avg="$(cut -d ' ' -f 1 /proc/loadavg)" \
                '{ printf "%.2f %.2f %d %s %s\n", $1, $2 + $3, $4, load, avg }' >>"$WORK/$name.runs"
        done
    done
done

median() { sort -n -k "$2" "$WORK/$1.runs" | awk -v c="$2" -v m=$(((RUNS + 1) / 2)) 'NR == m { print $c }'; }
range() { sort -n -k "$2" "$WORK/$1.runs" | awk -v c="$2" 'NR == 1 { low = $c } { high = $c } END { print low "–" high }'; }

echo "Corpus \`$corpus\`, $RUNS runs of each build by turns from $(date -u '+%Y-%m-%d %H:%M UTC')" \
    "(\`bench/run_alternating.sh\`); medians, the range in brackets; A = \`${builds[0]}\`," \
    "B = \`${builds[1]}\`."
echo
echo "| build | setting | wall s | CPU s | peak MiB | busy cores before | load average |"
echo "|---|---|---|---|---|---|---|"
for setting in "${settings[@]}"; do
    for side in 0 1; do
        name=$side${setting//[^a-z0-9]/_}
        printf '| %s | %s | %s (%s) | %s (%s) | %.0f | %s | %s |\n' "$([[ $side == 0 ]] && echo A || echo B)" \
            "$([[ $setting == - ]] && echo "every core" || echo "$setting")" \
            "$(median "$name" 1)" "$(range "$name" 1)" "$(median "$name" 2)" "$(range "$name" 2)" \
            "$(awk -v kb="$(median "$name" 3)" 'BEGIN { print kb / 1024 }')" \
            "$(range "$name" 4)" "$(range "$name" 5)"
    done
    first=0${setting//[^a-z0-9]/_}
    second=1${setting//[^a-z0-9]/_}
    if cmp -s <(sed -e "${BENCH_OUTPUT_FILTER:-}" "$WORK/$first.out") \
        <(sed -e "${BENCH_OUTPUT_FILTER:-}" "$WORK/$second.out"); then
        echo "| | $setting: outputs identical byte for byte${BENCH_OUTPUT_FILTER:+ after \`$BENCH_OUTPUT_FILTER\`} | | | | | |"
    else
        echo "| | **$setting: the outputs differ** | | | | | |"
    fi
done
