#!/usr/bin/env bash
# build.sh [release|asan]: configures and builds into build/ or build-asan/.
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-release}
case "$kind" in
  release) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  # The sanitizers' own advice: -O1 keeps their reports exact and runs the
  # whole-program tests several times faster than -O0.
  asan)    dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON -DKX_BENCHMARKS=OFF
                                  "-DCMAKE_C_FLAGS_DEBUG=-g -O1" "-DCMAKE_CXX_FLAGS_DEBUG=-g -O1") ;;
  *) echo "usage: build.sh [release|asan]" >&2; exit 2 ;;
esac
# The compiler cache (when installed) keys on paths relative to the checkout,
# so worktrees and fresh clones in other folders share it.
export CCACHE_BASEDIR=${CCACHE_BASEDIR:-$(cd .. && pwd)}
export CCACHE_NOHASHDIR=${CCACHE_NOHASHDIR:-1}
cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
ninja -C "$dir"
