#pragma once
// Where the login lives on Linux and how its files are read. They are
// written through platform/files.h: the folder is user-only (0700), files
// are user-only (0600) and are replaced whole, never left half written.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/files.h"
#include "settings/settings.h"

namespace settings::detail {

// $XDG_CONFIG_HOME/Ostrel_CDMA, or ~/.config/Ostrel_CDMA when the variable
// is unset or not an absolute path. Throws SettingsError when there is no
// home folder to fall back to.
std::filesystem::path settingsFolder();

// The whole file, or nullopt when it does not exist. Throws SettingsError
// when it exists but cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Runs a step of platform/files.h, its failure thrown as SettingsError with
// the same message.
template <class Step>
auto asSettingsError(Step step) {
  try {
    return step();
  } catch (const platform::FileError& e) {
    throw SettingsError(e.what());
  }
}

}  // namespace settings::detail
