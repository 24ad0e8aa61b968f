#!/bin/sh
# Sets up a fresh Debian 12 machine (as root): the packages every build and
# test needs, and the locales the transcript's tests use. The builds
# themselves are CMake presets (README: Building).
set -eu
cd "$(dirname "$0")"

PACKAGES="build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-serialport-dev libsodium-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  busybox-static iproute2 procps psmisc bc locales util-linux strace
  dosfstools fusefat
  fonts-liberation2 fonts-dejavu-core
  g++-mingw-w64-x86-64 wine wine64 qt6-base-dev-tools zip unzip wixl
  xvfb xauth x11-utils xdotool openbox python3
  clang libclang-rt-14-dev
  expect inetutils-telnet inetutils-telnetd libtelnet-dev
  lintian appstream man-db
  cron systemd"

if [ "$(id -u)" -ne 0 ]; then
  echo "setup.sh: run as root to install packages" >&2
  exit 1
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -q
# shellcheck disable=SC2086
apt-get install -y -q --no-install-recommends $PACKAGES
# The transcript's file name follows the user's regional formats; the
# tests check it for Czech and US English. locale-gen rewrites the whole
# locale archive under a suite that may be running, so it runs only when one
# of them is missing (`locale -a` lists them normalised: cs_CZ.utf8).
normalised() { tr '[:upper:]' '[:lower:]' | sed 's/-//g'; }
installed=$(locale -a 2>/dev/null | normalised)
missing=
for locale in cs_CZ.UTF-8 en_US.UTF-8; do
  grep -q "^$locale UTF-8" /etc/locale.gen 2>/dev/null || echo "$locale UTF-8" >> /etc/locale.gen
  echo "$installed" | grep -qxF "$(echo "$locale" | normalised)" || missing="$missing $locale"
done
if [ -n "$missing" ]; then
  locale-gen >/dev/null
fi
