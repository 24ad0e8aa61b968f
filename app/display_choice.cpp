#include "app/display_choice.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

// QT_QPA_PLATFORM's names, without their ":options".
std::vector<std::string_view> platformNames(std::string_view list) {
  std::vector<std::string_view> names;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    std::string_view entry = list.substr(0, end);
    entry = entry.substr(0, std::min(entry.find(':'), entry.size()));
    if (!entry.empty()) names.push_back(entry);
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return names;
}

// Only the platforms whose display the system names: any other (eglfs,
// linuxfb, vnc: a screen of its own, or one served to the network without
// a password) is one nobody is known to look at.
bool mayShow(std::string_view platform, const DisplayEnvironment& environment) {
  if (platform == "xcb") return environment.x11;
  if (platform.starts_with("wayland")) return environment.wayland;
  if (platform == "windows") return environment.desktop;
  return false;
}

// The entry's name, without its ":options".
std::string_view nameOf(std::string_view entry) {
  return entry.substr(0, std::min(entry.find(':'), entry.size()));
}

}  // namespace

bool windowMayShow(const DisplayEnvironment& environment) {
  const std::vector<std::string_view> names = platformNames(environment.platforms);
  if (names.empty()) return environment.desktop;
  for (const std::string_view name : names) {
    if (mayShow(name, environment)) return true;
  }
  return false;
}

std::string platformsToTry(const DisplayEnvironment& environment) {
  // The given entries that may show, with their options, in their order.
  std::string platforms;
  for (std::string_view list = environment.platforms; !list.empty();) {
    const std::size_t end = std::min(list.find(';'), list.size());
    const std::string_view entry = list.substr(0, end);
    if (!nameOf(entry).empty() && mayShow(nameOf(entry), environment)) {
      if (!platforms.empty()) platforms += ';';
      platforms += entry;
    }
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  if (platformNames(environment.platforms).empty()) {
    // The toolkit's own order on Linux: Wayland before X.
    platforms.clear();
    if (environment.wayland) platforms = "wayland";
    if (environment.x11) platforms += platforms.empty() ? "xcb" : ";xcb";
  }
  if (platforms.empty()) return platforms;
  return platforms + ";offscreen";
}

bool platformShowsNothing(std::string_view platformName) {
  return platformName != "xcb" && !platformName.starts_with("wayland") &&
         platformName != "windows";
}

}  // namespace app
