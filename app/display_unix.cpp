#include <cstdlib>

#include "app/display.h"

namespace app {

DisplayEnvironment displayEnvironment() {
  const auto value = [](const char* name) {
    const char* text = std::getenv(name);
    return std::string(text != nullptr ? text : "");
  };
  DisplayEnvironment environment;
  environment.platforms = value("QT_QPA_PLATFORM");
  environment.x11 = !value("DISPLAY").empty();
  environment.wayland = !value("WAYLAND_DISPLAY").empty();
  // Under cron neither is set: nobody looks at this session.
  environment.desktop = environment.x11 || environment.wayland;
  return environment;
}

}  // namespace app
