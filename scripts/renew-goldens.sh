#!/usr/bin/env bash
# renew-goldens.sh [-L LABEL | -R REGEX]...: runs the chosen tests of the
# release build with KX_RENEW_GOLDENS=1, so each golden trace or frame that
# no longer matches is rewritten (traces packed, tests/data/**/NAME.trace.zst),
# then lists what moved. A test folder's label is its path below tests/
# (-L heavy/brontar); -R takes a CTest name pattern (-R 'Ma29Fight\.').
# Look at the moved files (git diff shows packed traces as text once
# `git config diff.zstd.textconv "zstd -dcq"` is set) before committing them.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: renew-goldens.sh [-L LABEL | -R REGEX]..." >&2; exit 2; }
[ -d build ] || bash scripts/build.sh release
ninja -C build >/dev/null
log=$(mktemp)
trap 'rm -f "$log"' EXIT
KX_RENEW_GOLDENS=1 ctest --test-dir build -j "$(nproc)" --output-on-failure -V "$@" >"$log" 2>&1 || {
  grep -E "Failed|\*\*\*" "$log" | head -n 40
  echo "renew-goldens: some chosen tests failed for other reasons (above)" >&2
}
echo "== renewed"
grep -o "golden renewed: .*" "$log" | sed "s|$(pwd)/||" | sort -u || echo "(nothing)"
echo "== tests/data changes"
git status --short tests/data
