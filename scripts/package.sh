#!/bin/sh
# Makes the Debian package dist/ostrel-cdma_<version>_<arch>.deb (the version
# is project(VERSION) in CMakeLists.txt): a Release build for /usr (the
# package preset, in build-package/), packed by CPack's DEB generator, the
# dependencies found by dpkg-shlibdeps from the libraries the program links.
#
#   scripts/package.sh           writes dist/ostrel-cdma_<version>_<arch>.deb
#   scripts/package.sh FOLDER    writes it to FOLDER instead
#
# Prints the package's path. Install it with: apt install ./dist/ostrel-cdma_…deb
set -eu
cd "$(dirname "$0")/.."
out=${1:-dist}

cmake --preset package >/dev/null
cmake --build --preset package
rm -rf build-package/packages
cpack --preset package >/dev/null
set -- build-package/packages/*.deb
if [ $# -ne 1 ] || [ ! -f "$1" ]; then
  echo "package.sh: CPack made no single package in build-package/packages" >&2
  exit 1
fi
mkdir -p "$out"
cp "$1" "$out/"
echo "$out/${1##*/}"
