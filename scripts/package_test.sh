#!/usr/bin/env bash
# Builds the Debian packages, checks what they hold and what Debian's checkers say of them,
# and (as root) installs them, starts Memorato from the desktop entry's command line in a
# real X server, loads PAGINO by both its names, and removes them again.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out="$build/packages"

rm -rf "$out" && mkdir -p "$out"
(cd "$build" && cpack -G DEB -B "$out" >/dev/null)
one() { local f; f=$(ls "$out"/$1); [ "$(wc -l <<<"$f")" -eq 1 ] || { echo "FAIL: $1" >&2; exit 1; }; echo "$f"; }
memorato_deb=$(one 'memorato_*.deb')
pagino_deb=$(one 'libpagino1_*.deb')
dev_deb=$(one 'libpagino-dev_*.deb')
memorato_dbg=$(one 'memorato-dbgsym_*.ddeb')
pagino_dbg=$(one 'libpagino1-dbgsym_*.ddeb')
packages=(memorato libpagino1 libpagino-dev)

fail() { echo "FAIL: $*" >&2; exit 1; }
listing() { dpkg-deb -c "$1" | awk '{print $6}'; }
holds() {  # package, path
    grep -qx "./$2" <<<"$(listing "$1")" || fail "$(basename "$1") lacks /$2"
}
for f in usr/bin/memorato usr/bin/memorato-start usr/share/applications/memorato.desktop \
         usr/share/icons/hicolor/48x48/apps/memorato.png usr/share/icons/hicolor/scalable/apps/memorato.svg \
         usr/share/memorato/Daten.Txt usr/share/doc/memorato/memorato.html \
         usr/share/metainfo/example.memorato.Memorato.metainfo.xml \
         usr/share/man/man1/memorato.1.gz usr/share/man/man1/memorato-start.1.gz; do
    holds "$memorato_deb" "$f"
done
# The editor's printer, loaded at the first print from the same place relative to the program.
holds "$memorato_deb" usr/lib/memorato/druckmodul.so
for f in usr/lib/libpagino.so.1 usr/lib/libpagino.so.1.0.0 usr/lib/pagino/PAGIREF.DRV; do
    holds "$pagino_deb" "$f"
done
# The CUPS driver beside the library, where the library looks for it.
holds "$pagino_deb" usr/lib/pagino/PAGICUPS.DRV
dpkg-deb -f "$pagino_deb" Depends | grep -q libcups2 || fail "libpagino does not depend on libcups2"
for f in usr/include/pagino/pagino.h usr/include/pagino/pagino_driver.h usr/lib/libpagino.so; do
    holds "$dev_deb" "$f"
done
for deb in "$memorato_deb" "$pagino_deb" "$dev_deb"; do
    name=$(dpkg-deb -f "$deb" Package)
    holds "$deb" "usr/share/doc/$name/copyright"
    holds "$deb" "usr/share/doc/$name/changelog.Debian.gz"
done
deps=$(dpkg-deb -f "$memorato_deb" Depends)
for d in libqt6widgets6 libqt6svg6 libqt6printsupport6 fonts-liberation2; do
    grep -q "$d" <<<"$deps" || fail "memorato does not depend on $d ($deps)"
done
recommends=$(dpkg-deb -f "$memorato_deb" Recommends)
for r in "fonts-noto-cjk | fonts-wqy-microhei" fonts-noto-color-emoji; do
    grep -qF "$r" <<<"$recommends" || fail "memorato does not recommend $r ($recommends)"
done
if dpkg-deb -f "$pagino_deb" Depends | grep -qi qt; then fail "libpagino1 depends on Qt"; fi
[ "$(dpkg-deb -I "$pagino_deb" shlibs)" = "libpagino 1 libpagino1 (>= $(dpkg-deb -f "$pagino_deb" Version))" ] \
    || fail "libpagino1's shlibs file does not name libpagino.so.1"

# The binaries are stripped, and each one's symbols lie in its -dbgsym package under its
# build id.
check_symbols() {  # package, its -dbgsym package, binaries
    local deb=$1 dbg=$2 tree
    shift 2
    tree=$(mktemp -d)
    dpkg-deb -x "$deb" "$tree"
    for b in "$@"; do
        file -L "$tree/$b" | grep -q ', stripped' || fail "/$b is not stripped"
        id=$(readelf -n "$tree/$b" | sed -n 's/.*Build ID: //p')
        holds "$dbg" "usr/lib/debug/.build-id/${id:0:2}/${id:2}.debug"
    done
    rm -rf "$tree"
    dpkg-deb -I "$dbg" md5sums | grep -qv '  usr/lib/debug/' && fail "$(basename "$dbg"): md5sums name paths it does not install"
    return 0
}
check_symbols "$memorato_deb" "$memorato_dbg" usr/bin/memorato usr/lib/memorato/druckmodul.so
check_symbols "$pagino_deb" "$pagino_dbg" usr/lib/libpagino.so.1.0.0 usr/lib/pagino/PAGIREF.DRV

desktop-file-validate "$build/generated/memorato.desktop" || fail "desktop entry does not validate"
# The metadata and the manual page as the memorato package ships them.
shipped=$(mktemp -d)
dpkg-deb -x "$memorato_deb" "$shipped"
metainfo="$shipped/usr/share/metainfo/example.memorato.Memorato.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >/dev/null \
    || { appstreamcli validate --no-net "$metainfo"; fail "AppStream metadata do not validate"; }
page="$shipped/usr/share/man/man1/memorato.1.gz"
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$man_out" ] || fail "the manual page has faults: $man_out"
manual=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$page" 2>/dev/null)
for word in --help -h --version -iconic readonly Daten.Txt Fehler.Txt READONLY.TXT Ranova16.ini \
            APPDATA '~/.config/ranova' WIN.INI WINDIR MEMORATO.Use; do
    grep -qF -- "$word" <<<"$manual" || fail "the manual page does not mention $word"
done
rm -rf "$shipped"
# Built with Debian's hardening flags: full RELRO with immediate binding, a position-
# independent program, fortified C library calls.
hardened=$(mktemp -d)
dpkg-deb -x "$memorato_deb" "$hardened"
dpkg-deb -x "$pagino_deb" "$hardened"
# (Each listing is read whole first: grep -q would end the pipe early, which pipefail counts.)
for b in usr/bin/memorato usr/lib/memorato/druckmodul.so usr/lib/libpagino.so.1.0.0 usr/lib/pagino/PAGIREF.DRV usr/lib/pagino/PAGICUPS.DRV; do
    grep -q 'BIND_NOW' <<<"$(readelf -d "$hardened/$b")" || fail "/$b is not linked with -z now"
    grep -q 'GNU_RELRO' <<<"$(readelf -lW "$hardened/$b")" || fail "/$b has no RELRO segment"
    grep -q ' \.comment ' <<<"$(readelf -SW "$hardened/$b")" && fail "/$b keeps its .comment section"
done
grep -q 'DYN (' <<<"$(readelf -h "$hardened/usr/bin/memorato")" || fail "memorato is not position-independent"
grep -q '__[a-z_]*_chk@' <<<"$(readelf --dyn-syms -W "$hardened/usr/bin/memorato")" \
    || fail "memorato calls no fortified C library function"
rm -rf "$hardened"
# Lintian's errors, warnings and informational tags fail the check; its overrides
# (data/debian) each say why.
status=0
verdict=$(lintian --display-info --fail-on error,warning,info "$memorato_deb" "$pagino_deb" "$dev_deb" \
          "$memorato_dbg" "$pagino_dbg" 2>&1) || status=$?
verdict=$(grep -v 'running with root privileges' <<<"$verdict" || true)
[ "$status" -eq 0 ] || fail "lintian: $verdict"
echo "packages: $(cd "$out" && ls *.deb *.ddeb | tr '\n' ' ')hold what they should; lintian, appstreamcli and man find no fault"

if [ "$(id -u)" -ne 0 ]; then
    echo "SKIPPED: installing the packages needs root"
    exit 0
fi
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q 'install ok installed'; }
for p in "${packages[@]}" memorato-dbgsym libpagino1-dbgsym; do
    if installed "$p"; then
        echo "SKIPPED: $p is already installed here; not touching it"
        exit 0
    fi
done

export DEBIAN_FRONTEND=noninteractive
# The -dbgsym packages are not installed: nothing needs them to run.
# A journal that an older build left in /usr/bin is not this package's doing; only one that
# appears during this check counts against it.
journal_before=0
[ -e /usr/bin/MEMORATO.Use ] && journal_before=1
apt-get install -y -qq "$memorato_deb" "$pagino_deb" "$dev_deb" >/dev/null
trap 'apt-get purge -y -qq "${packages[@]}" >/dev/null 2>&1 || true' EXIT

# The manual page as man finds it once installed, and the library by both its names: the
# run-time name that linked programs record (known to ldconfig through the trigger), and
# the unversioned one that programs opening it by name use.
if grep -rqs '^path-exclude.*/usr/share/man' /etc/dpkg/dpkg.cfg.d/; then
    echo "note: dpkg here is set to leave manual pages out; the installed page is not checked"
else
    LC_ALL=C.UTF-8 MANWIDTH=80 man memorato-start 2>/dev/null | grep -q 'memorato-start' \
        || fail "man memorato-start does not show the installed page"
fi
grep -Eq 'libpagino\.so\.1 .*=> (/usr)?/lib/libpagino\.so\.1$' <<<"$(ldconfig -p)" || fail "ldconfig does not know libpagino.so.1"
for name in libpagino.so.1 libpagino.so; do
    python3 -c 'import ctypes, sys; ctypes.CDLL(sys.argv[1]).PRTRS' "$name" \
        || fail "the installed library cannot be opened as $name"
done

# The printer module where the installed program looks for it, with every library it needs.
[ -f /usr/lib/memorato/druckmodul.so ] || fail "/usr/lib/memorato/druckmodul.so is not installed"
grep -q 'not found' <<<"$(ldd /usr/lib/memorato/druckmodul.so)" && fail "the printer module lacks a library"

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

apt-get purge -y -qq "${packages[@]}" >/dev/null
trap - EXIT
for p in "${packages[@]}"; do
    dpkg-query -W "$p" >/dev/null 2>&1 && fail "$p left traces in dpkg's database"
done
grep -q 'libpagino' <<<"$(ldconfig -p)" && fail "ldconfig still knows libpagino after removal"
for f in /usr/bin/memorato /usr/bin/memorato-start /usr/share/applications/memorato.desktop \
         /usr/include/pagino/pagino.h /usr/lib/libpagino.so.1 /usr/lib/libpagino.so \
         /usr/lib/pagino /usr/lib/memorato /usr/share/doc/memorato /usr/share/doc/libpagino1 \
         /usr/share/metainfo/example.memorato.Memorato.metainfo.xml /usr/share/man/man1/memorato.1.gz \
         /usr/bin/MEMORATO.Use /usr/share/doc-base/memorato; do
    [ "$f" = /usr/bin/MEMORATO.Use ] && [ "$journal_before" = 1 ] && continue
    [ ! -e "$f" ] || fail "$f is still there after removal"
done
echo "packages: installed, started from the desktop entry, removed cleanly"
