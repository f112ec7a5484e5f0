#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, when missing,
# and the packages named as arguments (scripts/bench.sh adds its tools).
set -euo pipefail
# clang-14 and its runtimes (libclang-rt-14-dev: the sanitizers and libFuzzer)
# make the check build (scripts/build.sh check).
pkgs=(cmake ninja-build g++ pkg-config libgtest-dev libgmock-dev libbenchmark-dev
      libsdl2-dev libpng-dev libavcodec-dev libavutil-dev libzstd-dev zstd libxxhash-dev ccache
      clang-14 libclang-rt-14-dev "$@")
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
