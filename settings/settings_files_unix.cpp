#include "settings/settings_files_unix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sodium.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <system_error>

#include "ostrel_version.h"
#include "platform/home_folder.h"
#include "settings/settings.h"

namespace settings::detail {
namespace fs = std::filesystem;
namespace {

std::string systemText(int error) { return std::system_category().message(error); }

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
  throw SettingsError(what + " " + path.string() + ": " + systemText(error));
}

}  // namespace

fs::path settingsFolder() {
  const fs::path config = platform::xdgFolder("XDG_CONFIG_HOME", ".config");
  if (config.empty())
    throw SettingsError("Nelze zjistit domovskou složku uživatele pro uložení nastavení.");
  return config / ostrel::kProgramName;
}

namespace {

[[noreturn]] void refuse(std::string_view what, const fs::path& path, const char* why) {
  throw SettingsError(std::string(what) + " " + path.string() + " nelze použít: " + why + ".");
}

// What makes a file or folder that another user controls unusable.
void checkOwner(const struct stat& st, std::string_view what, const fs::path& path) {
  if (st.st_uid != ::geteuid()) refuse(what, path, "patří jinému uživateli");
  // One foreign write bit is enough: mode 0664 & 0022 leaves 0020 and is refused, while 0644
  // leaves 0 and passes. Read access for others is not tested here.
  if (st.st_mode & (S_IWGRP | S_IWOTH))
    refuse(what, path, "mají k zápisu přístup i jiní uživatelé");
}

// Closes the descriptor whichever way the read ends.
struct Descriptor {
  int fd;
  ~Descriptor() { ::close(fd); }
};

}  // namespace

std::optional<std::string> readWholeFile(const fs::path& file, std::string_view what, Owner owner,
                                         Links links) {
  // O_NONBLOCK: a FIFO put in the file's place must not stop the program in open.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC |
                                          (links == Links::Refuse ? O_NOFOLLOW : 0));
  if (fd < 0) {
    if (errno == ENOENT) return std::nullopt;
    fail("Nelze číst soubor", file, errno);
  }
  const Descriptor open{fd};
  struct stat st {};
  if (::fstat(fd, &st) != 0) fail("Nelze číst soubor", file, errno);
  // A link to /dev/zero or a device would be read for ever.
  if (!S_ISREG(st.st_mode)) refuse(what, file, "není to obyčejný soubor");
  if (owner == Owner::User) checkOwner(st, what, file);
  constexpr const char* kTooLarge = "je větší než 64 KiB";
  if (static_cast<std::uintmax_t>(st.st_size) > kSettingsFileLimit) refuse(what, file, kTooLarge);
  std::string bytes;
  char buffer[4096];
  // The key file is read here too: no copy of it stays on the stack.
  struct Wiped {
    char* bytes;
    std::size_t size;
    ~Wiped() { sodium_memzero(bytes, size); }
  } const wiped{buffer, sizeof buffer};
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) fail("Nelze číst soubor", file, errno);
    if (n == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(n));
    if (bytes.size() > kSettingsFileLimit) refuse(what, file, kTooLarge);  // grew meanwhile
  }
  return bytes;
}

void checkOwnFolder(const fs::path& folder) {
  constexpr std::string_view kWhat = "Složku nastavení";
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) {
    // A missing folder is accepted, since a first run has none yet.
    if (errno == ENOENT) return;
    fail("Nelze číst složku", folder, errno);
  }
  if (!S_ISDIR(st.st_mode)) refuse(kWhat, folder, "není to složka");
  checkOwner(st, kWhat, folder);
}

}  // namespace settings::detail
