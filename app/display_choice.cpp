#include "app/display_choice.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

// The entry's name, without its ":options".
std::string_view nameOf(std::string_view entry) {
  return entry.substr(0, std::min(entry.find(':'), entry.size()));
}

// QT_QPA_PLATFORM's entries in their order, each with its ":options"; those
// without a name are left out.
std::vector<std::string_view> platformEntries(std::string_view list) {
  std::vector<std::string_view> entries;
  while (!list.empty()) {
    const std::size_t end = std::min(list.find(';'), list.size());
    if (const std::string_view entry = list.substr(0, end); !nameOf(entry).empty())
      entries.push_back(entry);
    list.remove_prefix(std::min(end + 1, list.size()));
  }
  return entries;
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

}  // namespace

bool windowMayShow(const DisplayEnvironment& environment) {
  const std::vector<std::string_view> entries = platformEntries(environment.platforms);
  if (entries.empty()) return environment.desktop;
  return std::any_of(entries.begin(), entries.end(),
                     [&](std::string_view entry) { return mayShow(nameOf(entry), environment); });
}

std::string platformsToTry(const DisplayEnvironment& environment) {
  const std::vector<std::string_view> entries = platformEntries(environment.platforms);
  std::string platforms;
  if (entries.empty()) {
    // The toolkit's own order on Linux: Wayland before X.
    if (environment.wayland) platforms = "wayland";
    if (environment.x11) platforms += platforms.empty() ? "xcb" : ";xcb";
  }
  // The given entries that may show, with their options, in their order.
  for (const std::string_view entry : entries) {
    if (!mayShow(nameOf(entry), environment)) continue;
    if (!platforms.empty()) platforms += ';';
    platforms += entry;
  }
  if (platforms.empty()) return platforms;
  return platforms + ";offscreen";
}

bool platformShowsNothing(std::string_view platformName) {
  return platformName != "xcb" && !platformName.starts_with("wayland") &&
         platformName != "windows";
}

}  // namespace app
