#pragma once
// Writing a file whole, and making the folders it goes in, for the stored
// settings and the transcript alike. Paths are bytes on Linux, UTF-8 on
// Windows.
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// What went wrong (UTF-8): what() is a whole sentence naming the file or
// folder, reason() the system's reason alone, to stand inside another.
class FileError : public std::runtime_error {
 public:
  FileError(const std::string& message, std::string reason)
      : std::runtime_error(message), reason_(std::move(reason)) {}
  const std::string& reason() const { return reason_; }

 private:
  std::string reason_;
};

enum class IfExists {
  Replace,  // the target is replaced
  Keep,     // an existing target stays, nothing is written
};

// Writes `bytes` to a temporary file beside `target` (created exclusively,
// 0600 whatever the umask on Linux), flushes it to disk, then renames it to
// `target`; a reader sees the old file or the new one, never a part. No
// existing name is ever opened for writing: a link at `target` is replaced,
// not followed. On failure the temporary file is removed, the target is
// untouched and FileError thrown. Returns false when `ifExists` is Keep and
// anything (a file, a link, a FIFO) holds the name already.
bool writeFile(const std::string& target, std::string_view bytes,
               IfExists ifExists = IfExists::Replace);

// Writes `bytes` as writeFile does under the first of `nameFor(1)`,
// `nameFor(2)`, ... up to `nameFor(attempts)` that nothing holds yet, and
// returns that name: whatever another run or user put under a name stays.
// Throws FileError when every name is taken or the write fails.
std::string writeNewFile(const std::function<std::string(int)>& nameFor, std::string_view bytes,
                         int attempts = 100);

// Creates `folder` and any missing folder above it (0700 whatever the umask
// on Linux); nothing when it exists. Throws FileError.
void makeFolders(const std::string& folder);

}  // namespace platform
