#!/usr/bin/env bash
# Builds the Debian packages, checks what they hold, and (as root) installs them, starts
# Memorato from the desktop entry's command line in a real X server, and removes them again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out="$build/packages"

rm -rf "$out" && mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
memorato_deb=$(ls "$out"/memorato_*.deb)
pagino_deb=$(ls "$out"/libpagino_*.deb)

fail() { echo "FAIL: $*" >&2; exit 1; }
holds() {  # package, path
    local listing
    listing=$(dpkg-deb -c "$1" | awk '{print $6}')
    grep -qx "./$2" <<<"$listing" || fail "$(basename "$1") lacks /$2"
}
for f in usr/bin/memorato usr/bin/memorato-start usr/share/applications/memorato.desktop \
         usr/share/icons/hicolor/48x48/apps/memorato.png usr/share/icons/hicolor/scalable/apps/memorato.svg \
         usr/share/memorato/Daten.Txt usr/share/doc/memorato/memorato.html; do
    holds "$memorato_deb" "$f"
done
for f in usr/include/pagino/pagino.h usr/lib/pagino/PAGIREF.DRV; do
    holds "$pagino_deb" "$f"
done
holds "$pagino_deb" usr/lib/libpagino.so
# The CUPS driver beside the library, where the library looks for it.
holds "$pagino_deb" usr/lib/pagino/PAGICUPS.DRV
dpkg-deb -f "$pagino_deb" Depends | grep -q libcups2 || fail "libpagino does not depend on libcups2"
deps=$(dpkg-deb -f "$memorato_deb" Depends)
for d in libqt6widgets6 libqt6svg6 fonts-liberation2; do
    grep -q "$d" <<<"$deps" || fail "memorato does not depend on $d ($deps)"
done
if dpkg-deb -f "$pagino_deb" Depends | grep -qi qt; then fail "libpagino depends on Qt"; fi
desktop-file-validate "$build/generated/memorato.desktop" || fail "desktop entry does not validate"
echo "packages: $(basename "$memorato_deb") $(basename "$pagino_deb") hold what they should"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing the packages needs root"
    exit 0
fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
if installed memorato || installed libpagino; then
    echo "SKIPPED: memorato or libpagino is already installed here; not touching it"
    exit 0
fi

export DEBIAN_FRONTEND=noninteractive
apt-get install -y -qq "$memorato_deb" "$pagino_deb" >/dev/null
trap 'apt-get purge -y -qq memorato libpagino >/dev/null 2>&1 || true' EXIT

exec_line=$(sed -n 's/^Exec=//p' /usr/share/applications/memorato.desktop)
[ -x "$(command -v "${exec_line%% *}")" ] || fail "desktop entry's command $exec_line is not on PATH"
work=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
(export DISPLAY=":$(cat "$work/display")" HOME="$work" APPDATA="$work/appdata" WINDIR="$work/win"
 exec $exec_line >"$work/app.log" 2>&1) &
app=$!
found=""
for _ in $(seq 200); do
    if DISPLAY=":$(cat "$work/display")" xdotool search --onlyvisible --name '^Diesen Text gut merken!$' >/dev/null 2>&1; then
        found=1; break
    fi
    sleep 0.1
done
kill -TERM "$app" 2>/dev/null || true
wait "$app" 2>/dev/null || true
kill "$xvfb" 2>/dev/null || true
[ -n "$found" ] || { cat "$work/app.log"; fail "installed memorato did not show its first question"; }
[ -f "$work/Memorato/Daten.Txt" ] || fail "the start wrapper did not give the user a question file"
rm -rf "$work"

apt-get purge -y -qq memorato libpagino >/dev/null
trap - EXIT
dpkg-query -W memorato libpagino >/dev/null 2>&1 && fail "the packages left traces in dpkg's database"
for f in /usr/bin/memorato /usr/bin/memorato-start /usr/share/applications/memorato.desktop \
         /usr/include/pagino/pagino.h; do
    [ ! -e "$f" ] || fail "$f is still there after removal"
done
echo "packages: installed, started from the desktop entry, removed cleanly"
