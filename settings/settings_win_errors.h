#pragma once
// The system's own text for a Win32 error code, in UTF-8, without the line
// break Windows ends it with.
#include <windows.h>

#include <string>

namespace settings::detail {

std::string systemMessage(DWORD code);

}  // namespace settings::detail
