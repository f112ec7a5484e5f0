#!/usr/bin/env bash
# pack-traces.sh FOLDER...: packs the plain golden traces (NAME.trace) below
# the given tests/data folders into NAME.trace.zst, the form the golden store
# reads and writes, checks each packed file unpacks to the same bytes, then
# removes the plain one.
set -euo pipefail
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || { echo "usage: pack-traces.sh FOLDER..." >&2; exit 2; }
command -v zstd >/dev/null || { echo "pack-traces: zstd is not installed (bash scripts/setup.sh)" >&2; exit 2; }
n=0
while IFS= read -r -d '' t; do
    zstd -q -19 -f "$t" -o "$t.zst"
    cmp -s "$t" <(zstd -dcq "$t.zst") || { echo "pack-traces: $t.zst does not unpack to $t" >&2; exit 1; }
    rm "$t"
    n=$((n + 1))
done < <(find "$@" -name '*.trace' -type f -print0)
echo "pack-traces: $n traces packed"
