#!/usr/bin/env bash
# ctest-costs.sh [BUILD_DIR]: renews scripts/ctest-costs.txt from the times
# CTest recorded in a build tree (default build-check, the tree CI runs), so
# that a fresh tree starts the long tests first. Run it after a whole-suite
# run; it keeps the tests of two seconds or more, longest first, and only
# names the suite has now (the test list comes from the same tree).
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-check}
data="$dir/Testing/Temporary/CTestCostData.txt"
[ -f "$data" ] || { echo "ctest-costs: no $data (run the suite there first)" >&2; exit 2; }
names=$(mktemp)
trap 'rm -f "$names"' EXIT
ctest --test-dir "$dir" -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort -u >"$names"
awk 'NR == FNR { keep[$1] = 1; next } /^---/ { exit } ($1 in keep) && $3 >= 2 { print }' "$names" "$data" \
  | sort -k3,3 -g -r >scripts/ctest-costs.txt
echo "ctest-costs: $(wc -l <scripts/ctest-costs.txt) tests of two seconds or more"
