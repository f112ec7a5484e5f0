#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once on the normal
# build and once under AddressSanitizer and UndefinedBehaviorSanitizer; then
# the GS tests once more under ThreadSanitizer (a third, small build).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
jobs=$(nproc)
bash scripts/build.sh release
bash scripts/build.sh asan
# A fresh build tree has no record of how long each test takes, so ctest would
# start the tests in the order they are listed and the longest ones could end
# up last, alone. Give it the stored figures (seconds of a release run) so the
# long runs start first; ctest keeps its own figures once it has them.
# (scripts/ctest-costs.txt: the tests of two seconds or more, taken from a
# release tree's Testing/Temporary/CTestCostData.txt.)
for dir in build build-asan; do
  mkdir -p "$dir/Testing/Temporary"
  [ -f "$dir/Testing/Temporary/CTestCostData.txt" ] || cp scripts/ctest-costs.txt "$dir/Testing/Temporary/CTestCostData.txt"
done
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:detect_stack_use_after_return=0}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
echo "== tests (release build)"
ctest --test-dir build -j "$jobs" --output-on-failure
echo "== tests (sanitizer build)"
ctest --test-dir build-asan -j "$jobs" --output-on-failure
cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_TSAN=ON -DKX_BENCHMARKS=OFF >/dev/null
ninja -C build-tsan test_gs
echo "== GS tests (ThreadSanitizer build)"
TSAN_OPTIONS=${TSAN_OPTIONS:-halt_on_error=1} build-tsan/test_gs
