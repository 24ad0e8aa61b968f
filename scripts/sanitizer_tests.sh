#!/bin/sh
# Builds the whole test suite with AddressSanitizer and UndefinedBehavior-
# Sanitizer into build-asan/ and runs it there, the end-to-end and fault
# tests included (they run the sanitized program itself). Any report fails
# its test: UBSan stops at its first finding, ASan at any bad access, and
# LeakSanitizer at a leak when a test program or the program ends. No
# report is suppressed.
#   scripts/sanitizer_tests.sh [ctest arguments...]
set -eu
cd "$(dirname "$0")/.."
build=build-asan
sanitize="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer"

if [ ! -f "$build/build.ninja" ]; then
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_CXX_FLAGS="$sanitize" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
cmake --build "$build"

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
cd "$build"
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
