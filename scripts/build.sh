#!/usr/bin/env bash
# build.sh [release|check|fuzz|tsan] [TARGET...]: configures and builds into
# build/, build-check/, build-fuzz/ or build-tsan/; with targets, only those.
#   release  the optimised program with debug line tables (what run.sh uses);
#            warnings are errors when CI is set
#   check    the build CI runs the whole suite on: clang with AddressSanitizer
#            and UndefinedBehaviorSanitizer (calls through function pointers of
#            the wrong type included) at -O2, the libFuzzer targets, warnings
#            as errors
#   fuzz     the check build with the whole program instrumented for
#            coverage, for fuzzing (the check build's targets only replay)
#   tsan     ThreadSanitizer, for the GS drawing threads (test_gs)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
[ $# -gt 0 ] && shift
werror=OFF
[ -n "${CI:-}" ] && werror=ON
# -O2 runs the whole-program tests faster than -O1 under the sanitizers, and
# line tables alone (-g1) keep the reports' stacks while the objects stay
# small; no benchmarks. The corpora are replayed by the libFuzzer targets.
check_flags=(-DCMAKE_C_COMPILER=clang-14 -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=Check
             "-DCMAKE_C_FLAGS_CHECK=-O2 -g1" "-DCMAKE_CXX_FLAGS_CHECK=-O2 -g1"
             -DKX_SANITIZE=ON -DKX_FUZZ=ON -DKX_WERROR=ON -DKX_BENCHMARKS=OFF)
case "$kind" in
  release) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_WERROR=$werror) ;;
  check)   dir=build-check; flags=("${check_flags[@]}") ;;
  fuzz)    dir=build-fuzz; flags=("${check_flags[@]}" -DKX_FUZZ_COVERAGE=ON) ;;
  tsan)    dir=build-tsan; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_TSAN=ON -DKX_WERROR=$werror -DKX_BENCHMARKS=OFF) ;;
  *) echo "usage: build.sh [release|check|fuzz|tsan] [TARGET...]" >&2; exit 2 ;;
esac
# The compiler cache (when installed) keys on paths relative to the checkout,
# so worktrees and fresh clones in other folders share it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The test programs' precompiled headers: the cache may take their objects.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
ninja -C "$dir" "$@"
