#include <cstdlib>

#include "app/display.h"
#include "platform/window_station.h"

namespace app {

DisplayEnvironment displayEnvironment() {
  DisplayEnvironment environment;
  if (const char* platforms = std::getenv("QT_QPA_PLATFORM")) environment.platforms = platforms;
  // Whether a person can see this session's desktop (a task run whether
  // the user is logged on or not has none) is asked of the system here.
  environment.desktop = platform::windowStationVisible();
  return environment;
}

}  // namespace app
