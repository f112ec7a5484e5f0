#!/usr/bin/env bash
# Installs what is missing, builds, and runs the program. Without --disc the
# generated test disc is written to build/testdisc and used. Without a display
# the program runs headless. Every argument is passed on to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh --program
bash scripts/build.sh release kestrax mkdisc
args=("$@")
have_disc=0
for a in "$@"; do [ "$a" = "--disc" ] && have_disc=1; done
if [ $have_disc -eq 0 ] && [ -x build/mkdisc ]; then
  build/mkdisc --shared build/testdisc >/dev/null
  args=(--disc build/testdisc "${args[@]}")
fi
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  has_headless=0
  for a in "${args[@]}"; do [ "$a" = "--headless" ] && has_headless=1; done
  [ $has_headless -eq 1 ] || args=(--headless "${args[@]}")
fi
exec build/kestrax "${args[@]}"
