#pragma once
// The one place where the system tells whether a person could see a window
// of ours, before the window toolkit starts. One file per system:
// display_unix.cpp (DISPLAY, WAYLAND_DISPLAY), display_win.cpp (the desktop
// of the session). What the answer means is decided in display_choice.h.
#include "app/display_choice.h"

namespace app {
DisplayEnvironment displayEnvironment();
}  // namespace app
