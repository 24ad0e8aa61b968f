#pragma once
// Where the login lives on Linux and how its files are written: the folder
// is user-only (0700), files are user-only (0600) and are replaced whole,
// never left half written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace store::detail {

// $XDG_CONFIG_HOME/Ostrel_CDMA, or ~/.config/Ostrel_CDMA when the variable
// is unset or not an absolute path. Throws SettingsError when there is no
// home folder to fall back to.
std::filesystem::path settingsFolder();

// Creates the folder and any missing folder above it, each 0700.
// Throws SettingsError.
void makeFolder(const std::filesystem::path& folder);

// The whole file, or nullopt when it does not exist. Throws SettingsError
// when it exists but cannot be read.
std::optional<std::string> readWholeFile(const std::filesystem::path& file);

// Replaces the file with these bytes (mode 0600): written to a temporary
// file in the same folder, flushed to disk, then renamed over the old one.
// On failure the old file is untouched, the temporary file removed, and
// SettingsError thrown.
void replaceFile(const std::filesystem::path& file, std::string_view bytes);

// Like replaceFile, but never replaces an existing file: returns false and
// writes nothing when the file already exists.
bool createFileOnce(const std::filesystem::path& file, std::string_view bytes);

}  // namespace store::detail
