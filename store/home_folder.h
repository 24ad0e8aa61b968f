#pragma once
#include <string>

namespace store {

// The user's home folder: $HOME, else the password database's; empty when
// neither says.
std::string homeFolder();

}  // namespace store
