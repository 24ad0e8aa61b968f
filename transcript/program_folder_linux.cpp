#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "transcript/program_folder.h"

#include "ostrel_version.h"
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
  std::string base = platform::xdgFolder("XDG_DATA_HOME", ".local/share").string();
  if (base.empty()) return {};
  if (base.back() != '/') base += '/';
  return base + ostrel::kProgramName + "/";
}

bool isSystemProgramFolder(const std::string& folder) {
  // Where the system's packages and an administrator's own installs put
  // programs, none of them ever a place for a user's files.
  static constexpr std::array<std::string_view, 8> kShared = {
      "/bin",       "/sbin",          "/usr/bin",        "/usr/sbin",
      "/usr/games", "/usr/local/bin", "/usr/local/sbin", "/usr/local/games"};
  std::string_view path = folder;
  while (path.size() > 1 && path.back() == '/') path.remove_suffix(1);
  if (std::find(kShared.begin(), kShared.end(), path) != kShared.end()) return true;
  // Any other folder the system says this user cannot add a file to (a
  // root-owned /opt/ostrel/, a read-only mount): asked before writing, with
  // the effective ids the writer would use. A folder that is not there is
  // left to the writer.
  if (folder.empty()) return false;
  if (::faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) == 0) return false;
  return errno == EACCES || errno == EROFS || errno == EPERM;
}

}  // namespace transcript
