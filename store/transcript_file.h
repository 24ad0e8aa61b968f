#pragma once
// File system steps of writing the transcript. Both throw TranscriptError
// whose message is the system's reason (UTF-8).
#include <string>
#include <string_view>

namespace store {

// Writes `bytes` unchanged to `path`, creating the file or replacing one of
// the same name.
void replaceFile(const std::string& path, std::string_view bytes);

// Creates `folder` and any missing parent; nothing when it exists.
void makeFolders(const std::string& folder);

}  // namespace store
