#!/bin/sh
# Runs every test: the Windows backends cross-built with MinGW under Wine, a
# short fuzzing run, the suite with ASan and UBSan, and last the program's
# suite itself, whose summary closes the output.
set -eu
cd "$(dirname "$0")/.."
status=0
scripts/windows_tests.sh || status=1
scripts/fuzz_short.sh || status=1
scripts/sanitizer_tests.sh || status=1
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1
exit $status
