#!/usr/bin/env bash
# Installs what is missing, builds the sanitizer build (scripts/build.sh
# check) and runs every test on it with CTest, then the GS tests once more
# under ThreadSanitizer (a second, small build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
start=$(date +%s)
stamp() { echo "== $1 ($(( $(date +%s) - start )) s since the start)"; }
stamp "sanitizer build"
bash scripts/build.sh check
# A fresh build tree has no record of how long each test takes, so ctest would
# start the tests in the order they are listed and the longest ones could end
# up last, alone. Give it the stored figures (scripts/ctest-costs.txt, made by
# scripts/ctest-costs.sh) so the long runs start first.
mkdir -p build-check/Testing/Temporary
[ -f build-check/Testing/Temporary/CTestCostData.txt ] || cp scripts/ctest-costs.txt build-check/Testing/Temporary/CTestCostData.txt
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
stamp "tests (sanitizer build)"
ctest --test-dir build-check -j "$jobs" --output-on-failure
stamp "GS tests (ThreadSanitizer build)"
bash scripts/build.sh tsan test_gs
# Races need a second thread: the one-thread instances of the suites run at
# several drawing-thread counts (Threads/*/0) and the upload tests that call
# the transfer code directly start none, and the sanitizer build above ran
# them already.
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} build-tsan/test_gs --gtest_filter='-Threads/*/0:GsTransferT4.*'
stamp "done"
