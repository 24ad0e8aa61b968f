#pragma once
// Where the login lives on Linux and how its files are read. They are
// written through platform/files.h: the folder is user-only (0700), files
// are user-only (0600) and are replaced whole, never left half written.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/files.h"
#include "settings/settings.h"

namespace settings::detail {

// $XDG_CONFIG_HOME/Ostrel_CDMA, or ~/.config/Ostrel_CDMA when the variable
// is unset or not an absolute path. Throws SettingsError when there is no
// home folder to fall back to.
std::filesystem::path settingsFolder();

inline constexpr std::size_t kSettingsFileLimit = std::size_t{64} << 10;

// Who may own a file or folder that is read: the settings and the key must
// be the user's own and writable by nobody else, as ssh wants of its files;
// the machine's identity belongs to the system.
enum class Owner { User, Anyone };

// The whole file, or nullopt when it does not exist. Throws SettingsError,
// with a message that starts with `what` (such as "Soubor nastavení"), when
// it exists but cannot be read, is not a regular file, is larger than
// kSettingsFileLimit, or, for Owner::User, belongs to another user or can be
// written by others. The open never blocks (a FIFO in its place).
// With Links::Refuse a link in the file's place is an error, never followed.
enum class Links { Follow, Refuse };
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::string_view what,
                                         Owner owner = Owner::User, Links links = Links::Follow);

// Throws SettingsError naming `folder` when it exists and is not a folder,
// belongs to another user or can be written by others; another user could
// swap the files in it.
void checkOwnFolder(const std::filesystem::path& folder);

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
