#pragma once
// Where the running executable is, on Windows.
#include <string>

namespace platform {

// The executable's full path (GetModuleFileNameW, however long it is);
// empty when the system cannot tell.
std::wstring ownPath();

}  // namespace platform
