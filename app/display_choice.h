#pragma once
// Whether a window of ours could be seen by a person, decided without the
// window toolkit: a run nobody can see must end by itself, never wait on a
// window or a box, and never abort inside the toolkit.
#include <string>
#include <string_view>

namespace app {

// What the system says about its displays (app/display.h gathers it).
struct DisplayEnvironment {
  // QT_QPA_PLATFORM: the toolkit's platforms to try in turn ("xcb;offscreen"),
  // each perhaps with ":options"; empty leaves the choice to the toolkit.
  std::string platforms;
  bool x11 = false;      // DISPLAY names an X display
  bool wayland = false;  // WAYLAND_DISPLAY names a Wayland display
  // The session has a desktop a person looks at, for the system's own
  // platform: on Linux an X or Wayland display, on Windows the probe's answer.
  bool desktop = false;
};

// False when no window could be shown to a person: no display, or only
// platforms other than xcb with DISPLAY, wayland with WAYLAND_DISPLAY and
// windows on a visible window station (offscreen, minimal, but also eglfs,
// linuxfb, vnc: nobody is known to look at those).
bool windowMayShow(const DisplayEnvironment& environment);

// The QT_QPA_PLATFORM to start the toolkit with: of the platforms it would
// try those that may show (windowMayShow's), then "offscreen", so that a display that cannot be opened leaves the
// program running on a platform that shows nothing (platformShowsNothing)
// instead of aborting it. Empty: leave QT_QPA_PLATFORM as it is (Windows,
// where the system's own platform is the only one).
std::string platformsToTry(const DisplayEnvironment& environment);

// The toolkit's platform, once it runs, shows nobody anything: any but
// xcb, wayland and windows.
bool platformShowsNothing(std::string_view platformName);

}  // namespace app
