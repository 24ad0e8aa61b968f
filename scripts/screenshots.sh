#!/bin/sh
# Redraws docs/window-*.png from the current build, without a display.
set -e
cd "$(dirname "$0")/.."
QT_QPA_PLATFORM=offscreen build/tests/app/window_screenshot docs
echo "written: docs/window-folded.png docs/window-unfolded.png"
