#!/bin/sh
# Runs every test: the program's suite with CTest, then the Windows
# backends cross-built with MinGW under Wine.
set -eu
cd "$(dirname "$0")/.."
status=0
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 300) || status=1
scripts/windows_tests.sh || status=1
exit $status
