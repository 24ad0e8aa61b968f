#pragma once
// Writing a file whole, and making the folders it goes in, for the stored
// settings and the transcript alike. Paths are bytes on Linux, UTF-8 on
// Windows.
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
// user-only on Linux), flushes it to disk, then renames it to `target`; a
// reader sees the old file or the new one, never a part. On failure the
// temporary file is removed, the target is untouched and FileError thrown.
// Returns false when `ifExists` is Keep and the target exists.
bool writeFile(const std::string& target, std::string_view bytes,
               IfExists ifExists = IfExists::Replace);

// Creates `folder` and any missing folder above it (user-only on Linux);
// nothing when it exists. Throws FileError.
void makeFolders(const std::string& folder);

}  // namespace platform
