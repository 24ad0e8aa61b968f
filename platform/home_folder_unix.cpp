#include "platform/home_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

std::string homeFolder() {
  // A relative value would put the user's files under whatever folder the
  // program was started in; the XDG rules say such values are ignored.
  if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* found = nullptr;
  if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found &&
      found->pw_dir && *found->pw_dir)
    return found->pw_dir;
  return {};
}

std::filesystem::path xdgFolder(const char* variable, std::string_view belowHome) {
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (const char* value = std::getenv(variable); value && *value == '/') return value;
  const std::string home = homeFolder();
  if (home.empty()) return {};
  return std::filesystem::path(home) / belowHome;
}

}  // namespace platform
