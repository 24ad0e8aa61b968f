#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "store/transcript_file.h"
#include "store/transcript_writer.h"

namespace store {

namespace {

[[noreturn]] void fail(int error) { throw TranscriptError(std::generic_category().message(error)); }

}  // namespace

// A transcript cut short by a full disk would pass for the whole one: a
// file that could not be written completely is removed.
void replaceFile(const std::string& path, std::string_view bytes) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) fail(errno);
  const auto failRemoving = [&path](int error) {
    unlink(path.c_str());
    fail(error);
  };
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      int error = errno;
      close(fd);
      failRemoving(error);
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  // close reports late write errors (a full disk on some file systems).
  if (close(fd) != 0 && errno != EINTR) failRemoving(errno);
}

void makeFolders(const std::string& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw TranscriptError(error.message());
}

}  // namespace store
