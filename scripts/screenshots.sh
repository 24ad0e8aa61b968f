#!/bin/sh
# Redraws docs/window-*.png from the current source, without a display. The
# drawing program is a test target of the linux preset, which building the
# program alone (as scripts/demo_router.sh does) leaves out: it is built here.
set -e
cd "$(dirname "$0")/.."
[ -f build/build.ninja ] || cmake --preset linux >/dev/null
cmake --build --preset linux --target window_screenshot
QT_QPA_PLATFORM=offscreen build/tests/app/window_screenshot docs
echo "written: docs/window-folded.png docs/window-unfolded.png"
