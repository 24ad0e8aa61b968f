/*
 * Turns what is known of the displays into two answers: whether a person could see a window, and
 * which platform list the toolkit starts with. Both split the configured list with platformNames.
 * The first then tests each name against the display it needs, while the second appends a platform
 * that shows nothing.
 */
#include "app/display_choice.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

// QT_QPA_PLATFORM's names, without their ":options".
std::vector<std::string_view> platformNames(std::string_view list) {
  // The views point into the string behind `list`, which must outlive them. "xcb:a;;offscreen"
  // gives "xcb" and "offscreen".
  std::vector<std::string_view> names;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    std::string_view entry = list.substr(0, end);
    entry = entry.substr(0, std::min(entry.find(':'), entry.size()));
    if (!entry.empty()) names.push_back(entry);
    // After the last entry `end + 1` exceeds the size; the clamp empties the list and so ends the
    // loop.
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return names;
}

bool mayShow(std::string_view platform, const DisplayEnvironment& environment) {
  if (platformShowsNothing(platform)) return false;
  if (platform == "xcb") return environment.x11;
  if (platform.starts_with("wayland")) return environment.wayland;
  if (platform == "windows") return environment.desktop;
  // A screen of its own (eglfs, linuxfb, vnc): only trying it tells.
  return true;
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
  std::string platforms = environment.platforms;
  if (platformNames(platforms).empty()) {
    // The toolkit's own order on Linux: Wayland before X.
    platforms.clear();
    if (environment.wayland) platforms = "wayland";
    if (environment.x11) platforms += platforms.empty() ? "xcb" : ";xcb";
  }
  // Still empty when no display is known. With both known and no list given, the result is
  // "wayland;xcb;offscreen".
  if (platforms.empty()) return platforms;
  return platforms + ";offscreen";
}

bool platformShowsNothing(std::string_view platformName) {
  return platformName == "offscreen" || platformName == "minimal";
}

}  // namespace app
