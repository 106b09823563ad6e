#!/usr/bin/env bash
# The program as built searches its libraries only in absolute folders: an empty entry in
# its run path means the current folder, where a library of the same name in the user's
# working folder would be loaded in place of the system's. Also checked by a real start:
# ld.so must not look for a library in the working folder.
set -euo pipefail
programm=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

pfade=$(readelf -dW "$programm" | sed -n 's/.*(\(RPATH\|RUNPATH\)).*\[\(.*\)\]$/\2/p')
while IFS= read -r pfad; do
    [ -n "$pfad" ] || continue
    IFS=: read -r -a teile <<<"$pfad:"
    for teil in "${teile[@]}"; do
        case "$teil" in
            /* | '$ORIGIN' | '$ORIGIN/'*) ;;
            *) fail "run path [$pfad] holds the entry \"$teil\", which names the current folder" ;;
        esac
    done
done <<<"$pfade"

# A start that goes no further than ld.so's own list of where it looks.
ordner=$(mktemp -d)
trap 'rm -rf "$ordner"' EXIT
suche=$(cd "$ordner" && LD_DEBUG=libs LD_DEBUG_OUTPUT="$ordner/ld" LD_TRACE_LOADED_OBJECTS=1 \
        "$programm" 2>&1 >/dev/null; cat "$ordner"/ld.* 2>/dev/null)
grep -q 'find library=' <<<"$suche" || fail "ld.so's search was not seen"
if grep -E 'trying file=[^/]' <<<"$suche" >/dev/null; then
    fail "ld.so looks for libraries in the working folder: $(grep -m1 -E 'trying file=[^/]' <<<"$suche")"
fi
echo "run path of $(basename "$programm"): only absolute folders"
