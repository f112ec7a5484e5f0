#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# and the packages named as arguments (scripts/bench.sh adds its tools).
# `setup.sh --program` installs only what the program and the disc builder
# need (scripts/run.sh).
set -euo pipefail
pkgs=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev libavcodec-dev libavutil-dev
      libzstd-dev libxxhash-dev ccache)
if [ "${1:-}" = --program ]; then
  shift
else
  # The tests, benchmarks and golden tools; clang-14 and its runtimes
  # (libclang-rt-14-dev: the sanitizers and libFuzzer) make the check build
  # (scripts/build.sh check).
  pkgs+=(libgtest-dev libgmock-dev libbenchmark-dev zstd clang-14 libclang-rt-14-dev)
fi
pkgs+=("$@")
missing=()
for p in "${pkgs[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -qq
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
