#include "app/display.h"
#include "platform/window_station.h"

namespace app {

// A task run "whether the user is logged on or not" has no visible desktop.
bool hasDisplay() { return platform::windowStationVisible(); }

}  // namespace app
