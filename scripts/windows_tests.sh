#!/bin/bash
# Builds the parts of the program that need no Qt for 64-bit Windows with
# MinGW-w64 and runs their tests under Wine, headless.
#
#   scripts/windows_tests.sh [build-folder]      (default: build-win)
#
# Needs (Debian 12): cmake ninja-build googletest g++-mingw-w64-x86-64
# wine wine64. GoogleTest is cross-built from /usr/src/googletest into the
# build folder once and reused. Wine runs in a throwaway prefix with a
# throwaway HOME, so nothing of the real user's is read or written.
# The output ends with ctest's summary; the exit status is ctest's.
set -euo pipefail

src=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(realpath -m "${1:-$src/build-win}")
toolchain=$src/cmake/mingw-w64.cmake
gtest_src=/usr/src/googletest
gtest_build=$build/_googletest/build
gtest_prefix=$build/_googletest/install
jobs=$(nproc 2>/dev/null || echo 2)

missing=()
for tool in cmake ninja timeout x86_64-w64-mingw32-gcc-posix x86_64-w64-mingw32-g++-posix \
            x86_64-w64-mingw32-windres wine wineboot wineserver; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
[[ -f $gtest_src/CMakeLists.txt ]] || missing+=("$gtest_src")
if ((${#missing[@]})); then
  echo "windows_tests: missing ${missing[*]}" >&2
  echo "windows_tests: apt-get install cmake ninja-build googletest g++-mingw-w64-x86-64 wine wine64" >&2
  exit 2
fi

# Runs a step with its output in a log; shows the log's end only on failure.
quiet() {
  local log=$1; shift
  if ! "$@" >"$log" 2>&1; then
    echo "windows_tests: failed: $*" >&2
    tail -n 60 "$log" >&2
    exit 1
  fi
}

# A private Wine world. The prefix exists before the build because test
# discovery runs the test programs right after linking them.
tmp=$(mktemp -d "${TMPDIR:-/tmp}/ostrel-wine.XXXXXX")
export HOME=$tmp/home XDG_CONFIG_HOME=$tmp/home/.config XDG_DATA_HOME=$tmp/home/.local/share \
       XDG_CACHE_HOME=$tmp/home/.cache WINEPREFIX=$tmp/prefix
mkdir -p "$HOME" "$WINEPREFIX"
export WINEDEBUG=-all
# No Mono/Gecko installers, no menu entries on the desktop.
export WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
unset DISPLAY WAYLAND_DISPLAY

cleanup() {
  local rc=$?
  wineserver -k >/dev/null 2>&1 || true
  wineserver -w >/dev/null 2>&1 || true
  rm -rf "$tmp"
  exit "$rc"
}
trap cleanup EXIT
trap "exit 130" INT
trap "exit 143" TERM

mkdir -p "$build"
echo "windows_tests: starting Wine in $WINEPREFIX"
# A persistent server with its services started here, their output going to
# the log: otherwise every test's first Wine process would start them again,
# they would inherit ctest's output pipe and ctest would wait for them.
wineserver -p
quiet "$build/wineboot.log" timeout 120 wineboot -i

echo "windows_tests: GoogleTest for MinGW"
quiet "$build/googletest.log" cmake -S "$gtest_src" -B "$gtest_build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_INSTALL_PREFIX="$gtest_prefix" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
quiet "$build/googletest.log" cmake --build "$gtest_build" -j "$jobs"
quiet "$build/googletest.log" cmake --install "$gtest_build"

echo "windows_tests: configuring $build"
quiet "$build/configure.log" cmake -S "$src" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Debug -DOSTREL_QT=OFF \
  -DCMAKE_FIND_ROOT_PATH="$gtest_prefix" -DGTest_DIR="$gtest_prefix/lib/cmake/GTest"

echo "windows_tests: building"
quiet "$build/build.log" cmake --build "$build" -j "$jobs"

# One test at a time: the registry cases share the user's hive.
ctest --test-dir "$build" --output-on-failure --no-tests=error
