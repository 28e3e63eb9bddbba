#!/usr/bin/env bash
# Builds the libFuzzer targets of tests/fuzz with clang into build-fuzz/ and runs them.
#   scripts/fuzz.sh smoke                     each target briefly over its committed corpus
#   scripts/fuzz.sh run SECONDS [WORKERS] [LIBFUZZER FLAGS...]
#                                             a long run of each target; what it finds lands in
#                                             build-fuzz/corpus/<target>, faults in build-fuzz/
#   scripts/fuzz.sh minimise                  merges build-fuzz/corpus/<target> into the smallest
#                                             set that covers as much, in tests/fuzz/corpus/<target>
#   build-fuzz/tests/fuzz/write_fuzz_seeds FOLDER writes the real JPEG files a corpus starts from
set -euo pipefail
cd "$(dirname "$0")/.."

TARGETS=(jpeg_header jpeg_decode)
BUILD=build-fuzz
CORPUS=tests/fuzz/corpus
# An input that needs more memory or time than this is a fault like a crash.
LIMITS=(-rss_limit_mb=2048 -timeout=25 -max_len=16384 -dict=tests/fuzz/jpeg.dict)
SMOKE_RUNS=20000
SMOKE_SECONDS=30

build() {
    cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 \
        -DVARNOCK_FUZZ=ON -DVARNOCK_GUI=OFF -DVARNOCK_BENCH=OFF >/dev/null
    local targets=()
    for target in "${TARGETS[@]}"; do
        targets+=("fuzz_$target")
    done
    ninja -C "$BUILD" "${targets[@]}"
}

fuzzer() {
    echo "$BUILD/tests/fuzz/fuzz_$1"
}

# New inputs go to a scratch folder first, so that a smoke run never changes the committed corpus.
smoke() {
    for target in "${TARGETS[@]}"; do
        local scratch
        scratch=$(mktemp -d)
        echo "fuzz_$target: up to $SMOKE_RUNS runs or $SMOKE_SECONDS s from $CORPUS/$target"
        if ! "$(fuzzer "$target")" "${LIMITS[@]}" -runs="$SMOKE_RUNS" \
            -max_total_time="$SMOKE_SECONDS" -artifact_prefix="$BUILD/" -print_final_stats=1 \
            "$scratch" "$CORPUS/$target" >"$BUILD/smoke-$target.log" 2>&1; then
            tail -n 60 "$BUILD/smoke-$target.log" >&2
            rm -rf "$scratch"
            return 1
        fi
        grep -E '^(#[0-9]+\s+DONE|stat::number_of_executed_units)' "$BUILD/smoke-$target.log" || true
        rm -rf "$scratch"
    done
}

run() {
    local seconds=$1 workers=${2:-$(nproc)}
    shift $(($# < 2 ? $# : 2))
    for target in "${TARGETS[@]}"; do
        mkdir -p "$BUILD/corpus/$target"
        "$(fuzzer "$target")" "${LIMITS[@]}" -fork="$workers" -max_total_time="$seconds" \
            -artifact_prefix="$BUILD/" "$@" "$BUILD/corpus/$target" "$CORPUS/$target"
    done
}

# The real files that write_fuzz_seeds writes (named *.jpg) stay whatever the merge thinks of
# them: libjpeg-turbo is not instrumented, so the merge cannot see what they do for the decoder.
# The rest is merged on edges alone, which keeps the corpus to a few dozen small files.
minimise() {
    for target in "${TARGETS[@]}"; do
        local merged
        merged=$(mktemp -d)
        cp "$CORPUS/$target"/*.jpg "$merged"/
        "$(fuzzer "$target")" "${LIMITS[@]}" -merge=1 -use_counters=0 "$merged" "$CORPUS/$target" \
            "$BUILD/corpus/$target"
        rm -rf "${CORPUS:?}/$target"
        mv "$merged" "$CORPUS/$target"
        chmod 755 "$CORPUS/$target"
    done
}

case "${1:-}" in
smoke) build; smoke ;;
run) build; run "${@:2}" ;;
minimise) build; minimise ;;
*)
    echo "usage: $0 smoke | run SECONDS [WORKERS] [FLAGS...] | minimise" >&2
    exit 2
    ;;
esac
