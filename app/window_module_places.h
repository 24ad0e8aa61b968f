#pragma once
// Where the program looks for its window's module. A plain function, so
// that which places are tried is tested without loading anything.
#include <filesystem>
#include <string_view>
#include <vector>

namespace app {

// Beside the program, then its private library folder (relative to the
// program's). Absolute places only: a program folder that is unknown or
// relative gives none, since a bare name makes dlopen search the library
// path and a relative one would load from the working folder.
std::vector<std::filesystem::path> windowModulePlaces(const std::filesystem::path& programFolder,
                                                      std::string_view moduleName,
                                                      std::string_view installedFolder);

}  // namespace app
