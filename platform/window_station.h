#pragma once
// Whether this process's window station is shown on a screen. A task set to
// run "whether the user is logged on or not" gets one that is not: a window
// or box there waits for nobody, so such a run must go without.
#include <functional>
#include <optional>

namespace platform {

// The window station's flags (USEROBJECTFLAGS.dwFlags), or nothing when they
// cannot be read.
using WindowStationFlagsProbe = std::function<std::optional<unsigned long>()>;

// Visible when the flags hold WSF_VISIBLE. Flags that cannot be read count as
// visible: a box that may not be seen beats messages nobody asked to go
// to an output that may not exist.
bool windowStationVisible(const WindowStationFlagsProbe& probe);

// The same for this process's window station.
bool windowStationVisible();

}  // namespace platform
