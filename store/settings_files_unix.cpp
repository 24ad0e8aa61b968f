/*
 * Locates the per-user settings folder, creates it, and reads and writes whole files in it. Both
 * ways of writing fill a temporary file beside the target, flush it, and only then give it the
 * final name, so a reader never meets half a file. The folder must exist before either is called,
 * because the temporary file is created in it.
 */
#include "store/settings_files_unix.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "store/home_folder.h"
#include "store/settings.h"

namespace store::detail {
namespace fs = std::filesystem;
namespace {

constexpr const char* kAppFolder = "Ostrel_CDMA";

std::string systemText(int error) { return std::system_category().message(error); }

[[noreturn]] void fail(const std::string& what, const fs::path& path, int error) {
  throw SettingsError(what + " " + path.string() + ": " + systemText(error));
}

std::string knownHomeFolder() {
  std::string home = homeFolder();
  if (home.empty())
    throw SettingsError("Nelze zjistit domovskou složku uživatele pro uložení nastavení.");
  return home;
}

// Closes the descriptor and, unless released, removes the temporary file.
class TempFile {
 public:
  // The temporary name is the target's with a suffix, which keeps both in one folder: rename and
  // link do not work across file systems.
  explicit TempFile(const fs::path& target) : target_(target), path_(target.string() + ".XXXXXX") {
    // mkostemp overwrites the X's inside path_, so path_ then holds the real name that path() and
    // the destructor use.
    fd_ = mkostemp(path_.data(), O_CLOEXEC);  // created 0600
    if (fd_ < 0) fail("Nelze vytvořit soubor v", target.parent_path(), errno);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
  }

  // Writes all bytes and flushes them to disk.
  void write(std::string_view bytes) {
    // write may take fewer bytes than asked: if 4096 of 10000 are taken, the loop goes on with the
    // remaining 5904.
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail("Nelze zapsat soubor", target_, errno);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    // Must come before the rename or link; otherwise a crash could leave the final name on a file
    // whose bytes never reached the disk.
    if (::fsync(fd_) != 0) fail("Nelze zapsat soubor", target_, errno);
    const int fd = fd_;
    // Cleared before close, so that when close fails and fail throws, the destructor does not
    // close the same number again.
    fd_ = -1;
    if (::close(fd) != 0) fail("Nelze zapsat soubor", target_, errno);
  }

  const std::string& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  fs::path target_;
  std::string path_;
  int fd_ = -1;
  bool kept_ = false;
};

// Makes a rename or link inside the folder survive a crash.
void syncFolder(const fs::path& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;  // the new file is complete either way
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

fs::path settingsFolder() {
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && *config == '/')
    return fs::path(config) / kAppFolder;
  return fs::path(knownHomeFolder()) / ".config" / kAppFolder;
}

// Works from the top down through recursion: for /a/b/c with only /a present, it makes /a/b and
// then /a/b/c. Folders that already exist keep their mode.
void makeFolder(const fs::path& folder) {
  if (folder.empty()) return;
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) fail("Nelze vytvořit složku", folder, ENOTDIR);
    return;
  }
  if (folder.has_parent_path() && folder.parent_path() != folder) makeFolder(folder.parent_path());
  // EEXIST is accepted because another process may have made the folder since the stat above.
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
    fail("Nelze vytvořit složku", folder, errno);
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
      // Saved first, since close may change errno before the message is built.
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

void replaceFile(const fs::path& file, std::string_view bytes) {
  TempFile temp(file);
  temp.write(bytes);
  if (::rename(temp.path().c_str(), file.c_str()) != 0) fail("Nelze uložit soubor", file, errno);
  // After the rename the temporary name is gone, so the destructor has nothing to unlink.
  temp.keep();
  syncFolder(file.parent_path());
}

bool createFileOnce(const fs::path& file, std::string_view bytes) {
  TempFile temp(file);
  temp.write(bytes);
  // link() never replaces: when another run made the file first, theirs stays.
  if (::link(temp.path().c_str(), file.c_str()) != 0) {
    if (errno == EEXIST) return false;
    fail("Nelze uložit soubor", file, errno);
  }
  syncFolder(file.parent_path());
  // keep() is not called here: link gave the file a second name, and the destructor removes only
  // the temporary one.
  return true;
}

}  // namespace store::detail
