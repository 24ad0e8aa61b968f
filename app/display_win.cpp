#include <cstdlib>

#include "app/display.h"
#include "companion/console_choice.h"
#include "platform/window_station.h"

namespace app {

namespace {

// Started by the console companion with parameters: the user reads the
// run's lines on the console and no box may wait for a click there.
bool consoleChosen() {
  const wchar_t* chosen = _wgetenv(companion::kConsoleChosenVariable);
  return chosen != nullptr && chosen[0] != L'\0';
}

}  // namespace

DisplayEnvironment displayEnvironment() {
  DisplayEnvironment environment;
  if (const char* platforms = std::getenv("QT_QPA_PLATFORM")) environment.platforms = platforms;
  // Whether a person can see this session's desktop (a task run whether
  // the user is logged on or not has none) is asked of the system here.
  environment.desktop = platform::windowStationVisible() && !consoleChosen();
  return environment;
}

}  // namespace app
