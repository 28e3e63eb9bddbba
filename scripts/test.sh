#!/usr/bin/env bash
# Sets everything up, builds, and runs every test: the tests of build/, the engine's tests under
# AddressSanitizer and UndefinedBehaviorSanitizer (build-asan/), the job runner, the search's
# workers and the viewer under ThreadSanitizer (build-tsan/), a short run of each fuzz target
# (build-fuzz/), and the engine's and varnock-cli's tests cross-built for Windows under Wine
# (build-windows/), after a check that no platform header is included outside its own folder. Any
# failure ends the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "== Platform headers only in their own folders"
scripts/check_platform_includes.sh
scripts/setup.sh

# sanitized_build FOLDER SANITIZERS GUI [TARGETS...]
sanitized_build() {
    local folder=$1 sanitizers=$2 gui=$3
    shift 3
    cmake -S . -B "$folder" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNOCK_GUI="$gui" \
        -DVARNOCK_BENCH=OFF -DVARNOCK_SANITIZE="$sanitizers" >/dev/null
    ninja -C "$folder" "$@"
}

echo "== Engine tests under AddressSanitizer and UndefinedBehaviorSanitizer"
sanitized_build build-asan address,undefined OFF
UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir build-asan --output-on-failure -j "$(nproc)"

echo "== Job thread, search workers and viewer under ThreadSanitizer"
TSAN_TESTS=(test_job_runner test_passes test_walk_equivalence test_walk_parts)
sanitized_build build-tsan thread ON "${TSAN_TESTS[@]}" test_viewer
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$PWD/tests/tsan.supp"
for test in "${TSAN_TESTS[@]}"; do
    build-tsan/tests/"$test"
done
# A window thousands of pixels wide is painted by Qt's own thread pool, whose hand-over the
# sanitizer cannot see in the uninstrumented Qt; that test runs in the plain build only.
viewer_tests=$(QT_QPA_PLATFORM=offscreen build-tsan/tests/desktop/qt/viewer/test_viewer -functions |
    sed 's/()$//' | grep -vx largePairShowsThePicturesOwnSize)
# shellcheck disable=SC2086 # one argument per test function
QT_QPA_PLATFORM=offscreen build-tsan/tests/desktop/qt/viewer/test_viewer $viewer_tests
unset TSAN_OPTIONS

echo "== Fuzz targets over their corpus"
scripts/fuzz.sh smoke

echo "== Engine and varnock-cli tests for Windows, under Wine (build-windows/)"
scripts/test_windows.sh

# Last, so that its summary closes the output; its equivalence test runs the Windows build's
# varnock-cli.exe beside varnock-cli.
echo "== Every test of build/"
ctest --test-dir build --output-on-failure -j "$(nproc)"
