#pragma once
// The user's home folder on Linux and other POSIX systems (Windows keeps
// its per-user folders elsewhere), and the XDG base folders below it.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// $HOME when it is an absolute path, else the password database's; empty
// when neither says.
std::string homeFolder();

// The base folder an XDG variable names (such as XDG_CONFIG_HOME): its
// value when that is an absolute path, else `belowHome` (".config") in
// homeFolder(); empty when the variable is unset, empty or relative and
// there is no home folder either.
std::filesystem::path xdgFolder(const char* variable, std::string_view belowHome);

}  // namespace platform
