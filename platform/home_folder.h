#pragma once
// The user's home folder on Linux and other POSIX systems (Windows keeps
// its per-user folders elsewhere).
#include <string>

namespace platform {

// $HOME when it is an absolute path, else the password database's; empty
// when neither says.
std::string homeFolder();

}  // namespace platform
