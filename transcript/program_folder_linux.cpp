#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "transcript/program_folder.h"

#include "platform/home_folder.h"

namespace transcript {

std::string programFolder() {
  std::vector<char> path(4096);
  for (;;) {
    ssize_t n = readlink("/proc/self/exe", path.data(), path.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < path.size()) {
      std::string exe(path.data(), static_cast<std::size_t>(n));
      std::size_t slash = exe.rfind('/');
      return slash == std::string::npos ? std::string() : exe.substr(0, slash + 1);
    }
    path.resize(path.size() * 2);
  }
}

std::string userDataFolder() {
  std::string base;
  // Relative values are to be ignored, as the XDG base directory rules say.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && xdg[0] == '/') {
    base = xdg;
  } else {
    std::string home = platform::homeFolder();
    if (home.empty()) return {};
    base = home + "/.local/share";
  }
  if (base.back() != '/') base += '/';
  return base + "Ostrel_CDMA/";
}

}  // namespace transcript
