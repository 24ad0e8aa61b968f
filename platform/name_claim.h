#pragma once
// The per-system half of writeFile and writeNewFile (files.h); what they
// do with it, the loop over the names above all, is the same on every
// system (files_common.cpp).
#include <functional>
#include <string>
#include <string_view>

namespace platform::detail {

// writeFile with IfExists::Replace.
void writeReplacing(const std::string& target, std::string_view bytes);

// Gives the written file a name unless anything holds that name already
// (false then); the name is never opened. Throws FileError.
using NameClaim = std::function<bool(const std::string& name)>;

// Writes and flushes `bytes` to a temporary file beside `first`, as
// writeFile does, and returns the claim of that file's name. The temporary
// file goes with the last copy of the claim unless it got a name. Throws
// FileError.
NameClaim writeUnnamed(const std::string& first, std::string_view bytes);

// The error for a file that found every name taken, `first` named.
[[noreturn]] void everyNameTaken(const std::string& first);

}  // namespace platform::detail
