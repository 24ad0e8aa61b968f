#include "settings/settings_files_unix.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/home_folder.h"
#include "settings/settings.h"

namespace settings::detail {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppFolder = "Ostrel_CDMA";

std::string systemText(int error) { return std::system_category().message(error); }

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
  throw SettingsError(what + " " + path.string() + ": " + systemText(error));
}

std::string knownHomeFolder() {
  std::string home = platform::homeFolder();
  if (home.empty())
    throw SettingsError("Nelze zjistit domovskou složku uživatele pro uložení nastavení.");
  return home;
}

}  // namespace

fs::path settingsFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
    return fs::path(config) / kAppFolder;
  return fs::path(knownHomeFolder()) / ".config" / kAppFolder;
}

std::optional<std::string> readWholeFile(const fs::path& file) {
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail("Nelze číst soubor", file, errno);
  }
  std::string bytes;
  char buffer[4096];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      const int error = errno;
      ::close(fd);
      fail("Nelze číst soubor", file, error);
    }
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return bytes;
}

}  // namespace settings::detail
