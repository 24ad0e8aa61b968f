#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/files.h"
#include "platform/name_claim.h"
#include "platform/stale_temporaries.h"

namespace platform {
namespace {

[[noreturn]] void fail(const std::string& what, const std::string& path, int error) {
  std::string reason = std::system_category().message(error);
  throw FileError(what + " " + path + ": " + reason, reason);
}

std::string folderOf(const std::string& path) {
  return std::filesystem::path(path).parent_path().string();
}

// What chmod says on a file system that keeps no modes (FAT: the kernel's
// vfat EPERM, fusefat ENOSYS): the file or folder was made all the same.
bool noModes(int error) {
  return error == ENOSYS || error == EPERM || error == ENOTSUP || error == EOPNOTSUPP;
}

// Closes the descriptor and, unless released, removes the temporary file.
class TempFile {
 public:
  explicit TempFile(const std::string& target) : target_(target) {
    // Another run's cleaning may take a new file for stale in the moment
    // before its lock: it is then made again.
    for (int attempt = 0; attempt < 3 && lockFd_ < 0; ++attempt) create();
    if (lockFd_ < 0) fail("Nelze vytvořit soubor", path_, ENOENT);
    // mkostemp's 0600 is cut by the umask (0277 would leave it read-only).
    // A file system without modes (FAT) gives every file the mount's.
    if (::fchmod(fd_, S_IRUSR | S_IWUSR) != 0 && !noModes(errno)) {
      const int error = errno;
      ::close(fd_);
      ::unlink(path_.c_str());
      ::close(lockFd_);
      fail("Nelze vytvořit soubor", path_, error);
    }
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;
  ~TempFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!kept_) ::unlink(path_.c_str());
    ::close(lockFd_);  // after the unlink: no one may take it for stale before
  }

  // Writes all bytes and flushes them to disk.
  void write(std::string_view bytes) {
    while (!bytes.empty()) {
      const ssize_t n = ::write(fd_, bytes.data(), bytes.size());
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) fail("Nelze zapsat soubor", target_, errno);
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    if (::fsync(fd_) != 0) fail("Nelze zapsat soubor", target_, errno);
    const int fd = fd_;
    fd_ = -1;
    // close reports late write errors (a full disk on some file systems).
    if (::close(fd) != 0) fail("Nelze zapsat soubor", target_, errno);
  }

  const std::string& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  // Makes the file and takes its lock; lockFd_ stays -1 when the file was
  // gone before the lock.
  void create() {
    path_ = target_ + ".XXXXXX";
    fd_ = mkostemp(path_.data(), O_CLOEXEC);  // a new name, never an existing one
    if (fd_ < 0) fail("Nelze vytvořit soubor v", folderOf(target_), errno);
    // Held until the file has its name or is gone, on a descriptor of its
    // own (write() closes fd_ early to see late errors): a lock nobody holds
    // marks a temporary file whose writer was killed (removeStaleTemporaries).
    const int lockFd = ::fcntl(fd_, F_DUPFD_CLOEXEC, 0);
    struct stat st {};
    if (lockFd < 0 || ::flock(lockFd, LOCK_EX | LOCK_NB) != 0 || ::fstat(lockFd, &st) != 0) {
      const int error = errno;
      ::close(fd_);
      fd_ = -1;
      if (lockFd >= 0) ::close(lockFd);
      ::unlink(path_.c_str());
      fail("Nelze vytvořit soubor", path_, error);
    }
    if (st.st_nlink == 0) {  // removed before the lock was taken
      ::close(fd_);
      fd_ = -1;
      ::close(lockFd);
      return;
    }
    lockFd_ = lockFd;
  }

  std::string target_;
  std::string path_;
  int fd_ = -1;
  int lockFd_ = -1;
  bool kept_ = false;
};

// Makes a rename or link inside the folder survive a crash.
void syncFolder(const std::string& folder) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(),
                        O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;  // the new file is complete either way
  ::fsync(fd);
  ::close(fd);
}

bool noHardLinks(int error) { return error == EPERM || error == ENOTSUP || error == EOPNOTSUPP; }

// Gives the written temporary file the name `target` unless anything holds
// that name already (false then). The target is never opened.
bool claimName(TempFile& temp, const std::string& target) {
  if (::link(temp.path().c_str(), target.c_str()) == 0) return true;
  if (errno == EEXIST) return false;
  if (!noHardLinks(errno)) fail("Nelze uložit soubor", target, errno);
  // Some file systems (FAT on a stick) have no hard links: the name is
  // taken by an exclusive create that follows no link, then the written
  // file is renamed over that empty file of our own.
  const int fd =
      ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC,
             S_IRUSR | S_IWUSR);
  if (fd < 0) {
    if (errno == EEXIST) return false;
    fail("Nelze uložit soubor", target, errno);
  }
  ::close(fd);
  if (::rename(temp.path().c_str(), target.c_str()) != 0)
    fail("Nelze uložit soubor", target, errno);
  temp.keep();  // it is the target now
  return true;
}

// mkostemp's six characters: letters and digits.
bool isTemporaryName(std::string_view name, std::string_view suffix) {
  constexpr std::size_t kRandom = 6;
  if (name.size() <= suffix.size() + 1 + kRandom) return false;
  const std::string_view tail = name.substr(name.size() - kRandom);
  const std::string_view head = name.substr(0, name.size() - kRandom - 1);
  if (name[name.size() - kRandom - 1] != '.' || !head.ends_with(suffix)) return false;
  for (const char c : tail)
    if (!std::isalnum(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

int removeStaleTemporaries(const std::string& folder, std::string_view suffix) {
  const int dirFd = ::open(folder.empty() ? "." : folder.c_str(),
                           O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
  if (dirFd < 0) return 0;
  DIR* dir = ::fdopendir(dirFd);
  if (!dir) {
    ::close(dirFd);
    return 0;
  }
  int removed = 0;
  while (const dirent* entry = ::readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (!isTemporaryName(name, suffix)) continue;
    // Opened without following a link or waiting on a FIFO, then judged by
    // what was opened: a regular file of ours, mode 0600 as the writer makes
    // it (a file the user made has the umask's mode), that no writer holds.
    const int fd = ::openat(dirFd, entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    struct stat named {};
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid() &&
        (opened.st_mode & 07777) == (S_IRUSR | S_IWUSR) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        named.st_dev == opened.st_dev && named.st_ino == opened.st_ino &&
        ::unlinkat(dirFd, entry->d_name, 0) == 0)
      ++removed;
    ::close(fd);
  }
  ::closedir(dir);
  return removed;
}

void makeFolders(const std::string& folder) {
  if (folder.empty()) return;
  struct stat st {};
  if (::stat(folder.c_str(), &st) == 0) {
    if (!S_ISDIR(st.st_mode)) fail("Nelze vytvořit složku", folder, ENOTDIR);
    return;
  }
  const std::filesystem::path path(folder);
  if (path.has_parent_path() && path.parent_path() != path)
    makeFolders(path.parent_path().string());
  if (::mkdir(folder.c_str(), S_IRWXU) != 0) {
    if (errno == EEXIST) return;  // made by another run just now
    fail("Nelze vytvořit složku", folder, errno);
  }
  // mkdir's mode is cut by the umask (0277 would leave it unwritable).
  if (::chmod(folder.c_str(), S_IRWXU) != 0 && !noModes(errno))
    fail("Nelze vytvořit složku", folder, errno);
}

namespace detail {

void writeReplacing(const std::string& target, std::string_view bytes) {
  TempFile temp(target);
  temp.write(bytes);
  // rename replaces a link or FIFO at the target itself, never what it points to.
  if (::rename(temp.path().c_str(), target.c_str()) != 0)
    fail("Nelze uložit soubor", target, errno);
  temp.keep();  // it is the target now
  syncFolder(folderOf(target));
}

NameClaim writeUnnamed(const std::string& first, std::string_view bytes) {
  auto temp = std::make_shared<TempFile>(first);
  temp->write(bytes);
  return [temp](const std::string& name) {
    if (!claimName(*temp, name)) return false;
    syncFolder(folderOf(name));
    return true;
  };
}

void everyNameTaken(const std::string& first) { fail("Nelze uložit soubor", first, EEXIST); }

}  // namespace detail

}  // namespace platform
