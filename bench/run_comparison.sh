#!/usr/bin/env bash
# Runs varnock-cli and other duplicate finders side by side on one corpus written by
# make_corpus.py, with two floors, and prints a Markdown report on standard output.
#
#   bench/run_comparison.sh CORPUS_DIR
#
# Environment:
#   VARNOCK_CLI    varnock-cli to run (default: build/src/cli/varnock-cli, else the newest
#                  build*/src/cli/varnock-cli in the repository)
#   BENCH_TOLERANCE  varnock-cli's --tolerance, 32, 64 or 96 (default 32)
#   BENCH_TIMEOUT  seconds each tool may run (default 600); a tool past it is reported "timed out"
#   BENCH_TOOLS    which rows to run (default: all of them)
#   BENCH_KEEP     set to 1 to keep the work folder with every tool's output
#
# Nothing in the corpus is changed: varnock-cli runs without --delete, findimagedupes and
# jdupes only print, and rmlint writes its JSON report into the work folder.
set -euo pipefail

BENCH_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
REPOSITORY=$(dirname "$BENCH_DIR")
# shellcheck source=common.sh
source "$BENCH_DIR/common.sh"
TIMEOUT=${BENCH_TIMEOUT:-600}
TOLERANCE=${BENCH_TOLERANCE:-32}
ALL_TOOLS="varnock findimagedupes rmlint jdupes read-floor decode-floor djpeg-floor"
TOOLS=${BENCH_TOOLS:-$ALL_TOOLS}
PYTHON=/usr/bin/python3

[[ $# -eq 1 ]] || fail "usage: run_comparison.sh CORPUS_DIR"
[[ -d $1 && -f $1/manifest.tsv && -f $1/corpus.json ]] ||
    fail "$1 is not a corpus written by bench/make_corpus.py (no manifest.tsv)"
CORPUS=$(realpath "$1")

find_varnock_cli() {
    if [[ -n ${VARNOCK_CLI:-} ]]; then
        echo "$VARNOCK_CLI"
        return
    fi
    if [[ -x $REPOSITORY/build/src/cli/varnock-cli ]]; then
        echo "$REPOSITORY/build/src/cli/varnock-cli"
        return
    fi
    ls -t "$REPOSITORY"/build*/src/cli/varnock-cli 2>/dev/null | head -n 1
}
CLI=$(find_varnock_cli)
[[ -n $CLI && -x $CLI ]] ||
    fail "no varnock-cli: build it with 'cmake -S . -B build -G Ninja && ninja -C build' or set VARNOCK_CLI"
CLI=$(realpath "$CLI")

# Each command the report needs, and the Debian package that brings it.
ensure_command() {
    local command=$1 package=$2
    command -v "$command" >/dev/null && return
    [[ $(id -u) -eq 0 ]] || fail "$command is missing: apt-get install $package"
    note "installing $package"
    apt_install "$package" || fail "could not install $package"
}
ensure_command /usr/bin/time time
ensure_command findimagedupes findimagedupes
ensure_command rmlint rmlint
ensure_command jdupes jdupes
ensure_command djpeg libjpeg-turbo-progs
ensure_command c++ g++
[[ -x $PYTHON ]] || fail "$PYTHON is missing: apt-get install python3"
# The report's pixel check decodes the manifest's copies with Pillow and numpy.
if ! "$PYTHON" -c 'import numpy, PIL' 2>/dev/null; then
    [[ $(id -u) -eq 0 ]] || fail "the pixel check needs apt-get install python3-numpy python3-pil"
    note "installing python3-numpy python3-pil"
    apt_install python3-numpy python3-pil || fail "could not install python3-numpy python3-pil"
fi

WORK=$(mktemp -d /tmp/varnock-bench.XXXXXX)
if [[ ${BENCH_KEEP:-0} == 1 ]]; then
    note "keeping the work folder $WORK"
else
    trap 'rm -rf "$WORK"' EXIT
fi

# The floors come from the build beside varnock-cli when it has them, else are built here.
floor_program() {
    local name=$1 source=$2
    shift 2
    local built
    built=$(dirname "$(dirname "$(dirname "$CLI")")")/bench/$name
    if [[ -x $built && $built -nt $BENCH_DIR/$source ]]; then
        echo "$built"
        return
    fi
    c++ -O2 -std=c++20 -Wall -Wextra -o "$WORK/$name" "$BENCH_DIR/$source" "$@" ||
        fail "could not build $source"
    echo "$WORK/$name"
}
READ_FLOOR=$(floor_program bench_read_floor read_floor.cpp)
DECODE_FLOOR=$(floor_program bench_decode_floor decode_floor.cpp -ljpeg)

# Every ".jpg" in any case, which is what varnock-cli searches; findimagedupes gets this list.
find "$CORPUS" -type f -iname '*.jpg' | LC_ALL=C sort >"$WORK/files.txt"
FILE_COUNT=$(wc -l <"$WORK/files.txt")
[[ $FILE_COUNT -gt 0 ]] || fail "no .jpg files in $CORPUS"

# Other work on the machine slows every row; the report says how busy it was.
load_before=$(cut -d' ' -f1-3 /proc/loadavg)
note "warming the cache: reading every file of $CORPUS"
warm_cache "$CORPUS"

# The files whose pixel size another file shares: the only ones a pixel comparison decodes.
"$CLI" catalog "$CORPUS" >"$WORK/catalog.out" 2>"$WORK/catalog.err" ||
    note "varnock-cli catalog exited with $? (see the report's checks)"
size_colliding_paths <"$WORK/catalog.out" >"$WORK/colliding.txt"

# measure NAME INPUT COMMAND...: runs COMMAND with INPUT on standard input, keeping its output
# in NAME.out, its errors in NAME.err and GNU time's wall, user, system, peak KiB and status.
measure() {
    local name=$1 input=$2
    shift 2
    [[ " $TOOLS " == *" $name "* ]] || return 0
    note "running $name"
    /usr/bin/time -f '%e %U %S %M %x' -o "$WORK/$name.time" \
        timeout "$TIMEOUT" "$@" <"$input" >"$WORK/$name.out" 2>"$WORK/$name.err" || true
}

measure varnock /dev/null "$CLI" find --a "$CORPUS" --tolerance "$TOLERANCE" --json
measure findimagedupes "$WORK/files.txt" findimagedupes -- -
mkdir -p "$WORK/rmlint-cwd"
(cd "$WORK/rmlint-cwd" && measure rmlint /dev/null rmlint -T df -o "json:$WORK/rmlint.json" "$CORPUS")
measure jdupes /dev/null jdupes -r -q "$CORPUS"
measure read-floor /dev/null "$READ_FLOOR" "$CORPUS"
measure decode-floor "$WORK/colliding.txt" "$DECODE_FLOOR"
measure djpeg-floor "$WORK/colliding.txt" xargs -d '\n' -r -n 1 djpeg -outfile /dev/null
if [[ -f $WORK/djpeg-floor.time ]]; then
    echo "decoded $(wc -l <"$WORK/colliding.txt") files, one djpeg each" >"$WORK/djpeg-floor.out"
fi

cpu_model=$(grep -m 1 '^model name' /proc/cpuinfo | cut -d: -f2- | sed 's/^ *//')
memory=$(awk '/^MemTotal/ { printf "%.1f GiB", $2 / 1048576 }' /proc/meminfo)
versions="varnock-cli $(date -r "$CLI" '+built %Y-%m-%d %H:%M'), repository at \
$(git -C "$REPOSITORY" log -1 --format=%h 2>/dev/null || echo '?'), \
$(findimagedupes --version 2>/dev/null | head -n 1 | sed 's/^ *//'), \
rmlint $(rmlint --version 2>&1 | head -n 1 | sed 's/\x1b\[[0-9;]*m//g' | awk '{ print $2 }'), \
$(jdupes -v 2>/dev/null | head -n 1 | cut -d'(' -f1 | sed 's/ *$//')"
load_after=$(cut -d' ' -f1-3 /proc/loadavg)
machine="$(nproc) cores, $cpu_model, $memory memory, $(uname -sr), load average $load_before \
before and $load_after after; $versions"

"$PYTHON" "$BENCH_DIR/compare_results.py" --corpus "$CORPUS" --work "$WORK" \
    --command-line "bench/run_comparison.sh $1 (tolerance $TOLERANCE, timeout ${TIMEOUT}s, files warm in the page cache)" \
    --machine "$machine" --tolerance "$TOLERANCE"
