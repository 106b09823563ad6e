#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need.
# The one list of packages for the whole project; run.sh and test.sh call it.
set -euo pipefail

PACKAGES=(
  # build
  cmake g++ ninja-build pkg-config git clang-format
  # program and library
  qt6-base-dev qt6-base-dev-tools qt6-svg-dev qt6-translations-l10n libgl-dev
  libcanberra-dev sound-theme-freedesktop libdbus-1-dev dbus libcups2-dev libicu-dev
  fonts-liberation2 xdg-utils locales
  # tests
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  xvfb xdotool openbox imagemagick x11-utils poppler-utils libx11-dev
  fonts-wqy-microhei fonts-noto-color-emoji
  at-spi2-core python3-pyatspi weston qt6-wayland
  orca speech-dispatcher speech-dispatcher-espeak-ng libao4
  cups-daemon cups-client cups-ipp-utils
  python3
  # packaging
  dpkg-dev fakeroot file desktop-file-utils lintian appstream man-db
)

# Locales the tests pin explicitly, and the German one the program is made for.
LOCALES=(de_DE.UTF-8 en_US.UTF-8)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  as_root apt-get update -qq
  as_root apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

need_gen=0
for l in "${LOCALES[@]}"; do
  norm=$(echo "$l" | sed 's/UTF-8/utf8/')
  locale -a 2>/dev/null | grep -qx "$norm" || need_gen=1
done
if [ "$need_gen" -eq 1 ]; then
  for l in "${LOCALES[@]}"; do
    as_root sed -i "s/^# *\($l UTF-8\)/\1/" /etc/locale.gen
    grep -q "^$l UTF-8" /etc/locale.gen || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen >/dev/null
fi
