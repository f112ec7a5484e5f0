#!/usr/bin/env bash
# build.sh [release|check|tsan] [TARGET...]: configures and builds into
# build/, build-check/ or build-tsan/; with targets, only those.
#   release  the optimised program with debug line tables (what run.sh uses)
#   check    the sanitizer build CI runs the whole suite on: AddressSanitizer
#            and UndefinedBehaviorSanitizer over the program at -O2, warnings
#            as errors
#   tsan     ThreadSanitizer, for the GS drawing threads (test_gs)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
[ $# -gt 0 ] && shift
case "$kind" in
  release) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  check)   dir=build-check; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_SANITIZE=ON -DKX_WERROR=ON -DKX_BENCHMARKS=OFF
                                   "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
                                   "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  tsan)    dir=build-tsan; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_TSAN=ON -DKX_BENCHMARKS=OFF) ;;
  *) echo "usage: build.sh [release|check|tsan] [TARGET...]" >&2; exit 2 ;;
esac
# The compiler cache (when installed) keys on paths relative to the checkout,
# so worktrees and fresh clones in other folders share it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
# The test programs' precompiled headers: the cache may take their objects.
export CCACHE_SLOPPINESS=${CCACHE_SLOPPINESS:-pch_defines,time_macros,include_file_mtime,include_file_ctime}
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
ninja -C "$dir" "$@"
