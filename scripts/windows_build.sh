#!/bin/bash
# Cross-builds the Windows program (build-winqt/Ostrel_CDMA.exe: Release,
# static, stripped) and its console companion Ostrel_CDMA.com with MinGW-w64
# and a static Qt 6, and makes the downloads (packaging/windows): the
# portable dist/Ostrel_CDMA-<version>-win64.zip (CPack) and the installer
# dist/Ostrel_CDMA-<version>-win64.msi (wixl); both hold the program, the
# companion, LICENSE.txt and README.txt.
#
# Qt comes from, in this order:
#   1. OSTREL_QT_MINGW=<prefix>, a Qt for x86_64-w64-mingw32 already there;
#   2. the prebuilt archive in the shared toolchains folder
#      (OSTREL_TOOLCHAINS, by default ../shared/toolchains beside the
#      checkout), its checksum checked, unpacked once into the cache;
#   3. built from source (Debian's qt6-base source package and the Qt Serial
#      Port source tarball) into the cache, once.
# The cache is ${XDG_CACHE_HOME:-$HOME/.cache}/ostrel-cdma/.
#   windows_build.sh [--qt-only]   --qt-only: find or make Qt, print its prefix
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
me=${0##*/}
die() { echo "$me: $*" >&2; exit 1; }

readonly QT_VERSION=6.4.2
readonly QT_ARCHIVE=qt$QT_VERSION-mingw-w64-x86_64-static.tar.xz
readonly QT_ARCHIVE_SHA256=9b1029df8bb913fe7fb54cc1675407c65c9a909468124831c817b170cb901943
readonly SERIALPORT_TARBALL=qtserialport-everywhere-src-$QT_VERSION.tar.xz
readonly SERIALPORT_SHA256=fb98dc5a4a4aef663510adc3e488e03383c0dbbca45e93c6a674e49eeab501c5
readonly SERIALPORT_URL=https://download.qt.io/archive/qt/${QT_VERSION%.*}/$QT_VERSION/submodules/$SERIALPORT_TARBALL
toolchains=${OSTREL_TOOLCHAINS:-$root/../shared/toolchains}
cache=${XDG_CACHE_HOME:-$HOME/.cache}/ostrel-cdma

sha256_is() { [[ $(sha256sum "$1" | cut -d' ' -f1) == "$2" ]]; }
is_qt_prefix() { [[ -f $1/lib/cmake/Qt6/Qt6Config.cmake && -f $1/lib/cmake/Qt6SerialPort/Qt6SerialPortConfig.cmake ]]; }

# The host tools (moc, rcc, uic) must be Debian's of the same Qt version.
host_qt_matches() {
  [[ $(dpkg-query -W -f '${Version}' qt6-base-dev-tools 2>/dev/null) == "$QT_VERSION"* ]]
}

unpack_prebuilt() {  # sets qt_prefix
  local dest=$cache/qt$QT_VERSION-mingw-w64-x86_64-static
  if [[ ! -f $dest/.complete ]]; then
    sha256_is "$toolchains/$QT_ARCHIVE" "$QT_ARCHIVE_SHA256" ||
      die "$toolchains/$QT_ARCHIVE: wrong checksum (expected $QT_ARCHIVE_SHA256)"
    # Unpacked beside its place and moved in whole, so a cut run leaves no half prefix.
    rm -rf "$dest" "$dest.part"
    mkdir -p "$dest.part"
    tar -C "$dest.part" -xJf "$toolchains/$QT_ARCHIVE"
    echo "$QT_ARCHIVE_SHA256" >"$dest.part/.complete"
    mv "$dest.part" "$dest"
  fi
  qt_prefix=$dest/qt6-mingw
}

# The flags of the prebuilt archive (its README), so both ways give the same Qt.
readonly QTBASE_FLAGS=(
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF
  -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF -DFEATURE_sql=OFF -DFEATURE_dbus=OFF
  -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_ssl=OFF -DFEATURE_schannel=OFF
  -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF -DFEATURE_jpeg=OFF -DFEATURE_zstd=OFF
  -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF
  -DFEATURE_system_jpeg=OFF -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF)

build_from_source() {  # sets qt_prefix; takes about ten minutes
  local work=$cache/qt$QT_VERSION-src dest=$cache/qt$QT_VERSION-mingw-w64-x86_64-built
  local prefix=$dest/qt6-mingw jobs=${OSTREL_QT_JOBS:-$(nproc)}
  if [[ ! -f $dest/.complete ]]; then
    echo "$me: no prebuilt Qt found; building Qt $QT_VERSION for MinGW-w64 from source in $work" >&2
    rm -rf "$dest" "$work"
    mkdir -p "$work"
    (
      cd "$work"
      # Debian's source of qtbase, the version of the host tools, through a
      # private apt list: the machine's apt sources stay as they are.
      local apt=$work/apt version top
      version=$(dpkg-query -W -f '${source:Version}' qt6-base-dev-tools)
      mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial"
      echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" >"$apt/sources.list"
      local options=(-o "Dir::Etc::SourceList=$apt/sources.list" -o Dir::Etc::SourceParts=/nonexistent
        -o "Dir::State::Lists=$apt/lists" -o "Dir::Cache=$apt/cache")
      apt-get "${options[@]}" -q update >&2 && apt-get "${options[@]}" source --download-only "qt6-base=$version" >&2 ||
        die "cannot fetch Debian's source of qt6-base $version"
      top=$(tar -tf qt6-base_*.orig.tar.* | head -1 | cut -d/ -f1)
      tar -xf qt6-base_*.orig.tar.* && mv "$top" qtbase
      if [[ -f $toolchains/$SERIALPORT_TARBALL ]]; then
        cp "$toolchains/$SERIALPORT_TARBALL" .
      else
        curl -fsSLo "$SERIALPORT_TARBALL" "$SERIALPORT_URL" >&2
      fi
      sha256_is "$SERIALPORT_TARBALL" "$SERIALPORT_SHA256" || die "$SERIALPORT_TARBALL: wrong checksum"
      tar -xJf "$SERIALPORT_TARBALL" && mv qtserialport-everywhere-src-"$QT_VERSION" qtserialport
      cmake -S qtbase -B build-qtbase -G Ninja -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" "${QTBASE_FLAGS[@]}" >&2
      cmake --build build-qtbase -j "$jobs" >&2
      cmake --install build-qtbase >&2
      "$prefix/bin/qt-cmake" -S qtserialport -B build-qtserialport -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF >&2
      cmake --build build-qtserialport -j "$jobs" >&2
      cmake --install build-qtserialport >&2
    )
    echo built >"$dest/.complete"
    rm -rf "$work"
  fi
  qt_prefix=$prefix
}

# Sets qt_prefix. Called as a plain command, never inside $(...), where bash
# drops errexit: a failed fetch or build would go on and name a prefix that
# is not there.
find_qt() {
  if [[ -n ${OSTREL_QT_MINGW:-} ]]; then
    is_qt_prefix "$OSTREL_QT_MINGW" || die "OSTREL_QT_MINGW=$OSTREL_QT_MINGW holds no Qt6 with SerialPort"
    qt_prefix=$OSTREL_QT_MINGW
    return
  fi
  mkdir -p "$cache"
  # One unpacking or building at a time; a second caller waits and takes the result.
  exec 9>"$cache/.lock"
  timeout 3600 flock 9 || die "waited an hour for $cache/.lock"
  if [[ -f $toolchains/$QT_ARCHIVE ]]; then
    unpack_prebuilt
  else
    build_from_source
  fi
  exec 9>&-
}

host_qt_matches || die "the host's Qt tools (qt6-base-dev-tools) are not $QT_VERSION (./setup.sh installs them)"
find_qt
OSTREL_QT_MINGW=$qt_prefix
export OSTREL_QT_MINGW
if [[ ${1:-} == --qt-only ]]; then
  echo "$OSTREL_QT_MINGW"
  exit 0
fi

cd "$root"
command -v wixl >/dev/null || die "no wixl for the installer (./setup.sh installs it)"
packages=build-winqt/packages
# Only this build's packages are copied below.
rm -rf "$packages"
cmake --preset windows-qt >/dev/null
cmake --build --preset windows-qt
# The program and its console companion must run alone: no Qt, C++ runtime
# or thread DLL beside them.
for exe in build-winqt/Ostrel_CDMA.exe build-winqt/Ostrel_CDMA.com; do
  if x86_64-w64-mingw32-objdump -p "$exe" | grep -iE 'DLL Name: *(qt|lib|.*pthread)' >&2; then
    die "$exe needs the DLLs above"
  fi
done
(cd build-winqt && cpack -G ZIP -C Release >/dev/null) || die "CPack could not make the zip"
mkdir -p dist
shopt -s nullglob
made=("$packages"/Ostrel_CDMA-*-win64.zip "$packages"/Ostrel_CDMA-*-win64.msi)
((${#made[@]} == 2)) || die "expected one zip and one installer in $packages: ${made[*]}"
for file in "${made[@]}"; do
  cp "$file" dist/
  echo "$root/dist/${file##*/}"
done
