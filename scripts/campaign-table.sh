#!/usr/bin/env bash
# campaign-table.sh [MISSION...]: plays every campaign mission (or the ones
# named: R0 ... R109, Z0 ... Z110) headless from the hangar exit to its result
# through the real battle body, the player firing by script (the run of
# tests/frontend/campaign/missions `CampaignTable.DISABLED_PlayOne`), and prints one table row
# per mission (mission, result, deciding condition, battle updates, the update
# the first opponent stood on the field, opponents met) and a summary.
# About an hour of CPU for all 221 missions; JOBS (default 4) runs at once.
# Needs the test program built: ninja -C build test_frontend mkdisc.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD:-build}
jobs=${JOBS:-4}
bin="$build/test_frontend"
[ -x "$bin" ] || { echo "campaign-table: build $bin first (ninja -C $build test_frontend mkdisc)" >&2; exit 2; }
disc="$(pwd)/$build/testdisc"
if [ ! -d "$disc" ]; then
  [ -x "$build/mkdisc" ] || { echo "campaign-table: no test disc and no $build/mkdisc" >&2; exit 2; }
  "$build/mkdisc" --shared "$disc" >/dev/null
fi
if [ $# -gt 0 ]; then
  missions=("$@")
else
  missions=()
  for m in $(seq 0 109); do missions+=("R$m"); done
  for m in $(seq 0 110); do missions+=("Z$m"); done
fi
out=$(mktemp)
trap 'rm -f "$out"' EXIT
export KX_TEST_DISC="$disc" BIN="$bin"
printf '%s\n' "${missions[@]}" | xargs -P "$jobs" -I{} sh -c '
  line=$(KX_CAMPAIGN_MISSION={} "$BIN" --gtest_also_run_disabled_tests \
         --gtest_filter=CampaignTable.DISABLED_PlayOne 2>/dev/null | grep "^mission " || true)
  [ -n "$line" ] || line="mission {} result failed condition - updates - first-opponent - opponents -"
  echo "$line"' >"$out"
printf '| %-7s | %-9s | %-9s | %7s | %14s | %9s |\n' mission result condition updates first-opponent opponents
printf '|---------|-----------|-----------|---------|----------------|-----------|\n'
sort -k2,2 -V "$out" | awk '{printf "| %-7s | %-9s | %-9s | %7s | %14s | %9s |\n", $2, $4, $6, $8, $10, $12}'
echo
awk '{n++; r[$4]++; if ($8 != "-") {u += $8; if ($8 > mx) mx = $8}}
     END {printf "missions %d: won %d, lost %d, undecided %d, failed %d; updates %d in all, %d at most\n",
          n, r["won"], r["lost"], r["undecided"], r["failed"], u, mx}' "$out"
