#!/bin/sh
# The program keeps no weak definitions of its own: every routine and table
# has one ordinary definition. Usage: weak_symbols.sh PROGRAM OBJECT...
#
# The objects are those the program is linked from (the game, platform and
# host layers). A weak symbol that the compiler makes for an inline function,
# a template, a class's type information or a local static lives in a COMDAT
# group; a definition the source declares weak does not. So the weak symbols
# outside every group of their object are the program's own weak
# definitions; each one is listed (with what nm of the program says of it)
# and the test fails.
set -eu
program=$1
shift
[ -x "$program" ] || { echo "weak_symbols: no program at $program" >&2; exit 2; }
[ $# -gt 0 ] || { echo "weak_symbols: no objects given" >&2; exit 2; }

found=$(readelf -gsW "$@" | awk '
    /^File: / { delete grouped; next }
    # a COMDAT group lists its member sections as "   [ 15]   .text._Z..."
    /^ *\[ *[0-9]+\] +\./ { n = $0; sub(/^ *\[ */, "", n); sub(/\].*/, "", n); grouped[n + 0] = 1; next }
    # symbol rows: Num: Value Size Type Bind Vis Ndx Name
    $5 == "WEAK" && $7 ~ /^[0-9]+$/ && !(($7 + 0) in grouped) && NF >= 8 { print $8 }
' | sort -u)

if [ -z "$found" ]; then
    echo "weak_symbols: the program's objects hold no weak definitions"
    exit 0
fi
echo "weak_symbols: weak definitions in the program's own code:"
linked=$(nm --defined-only "$program")
for s in $found; do
    kind=$(echo "$linked" | awk -v s="$s" '$3 == s { print $2; exit }')
    echo "  $(echo "$s" | c++filt) (nm of the program: ${kind:-not linked in})"
done
exit 1
