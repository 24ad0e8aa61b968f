#pragma once
// One user key for the whole fuzz run, in a folder of its own (the settings
// file goes there too), and no machine id: protected bytes made by
// make_seeds open in every run.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "settings/password_protection_linux.h"

namespace fuzz_support {

inline constexpr char kFixedUserKey[] = "ostrel-fuzz-fixed-user-key-32byt";
static_assert(sizeof kFixedUserKey - 1 == 32);

inline settings::detail::ProtectionPlace fixedProtectionPlace() {
  static const settings::detail::ProtectionPlace place = [] {
    // In memory where the system has room for it: the settings target
    // writes a file for every input.
    const std::filesystem::path base = std::filesystem::is_directory("/dev/shm")
                                           ? "/dev/shm"
                                           : std::filesystem::temp_directory_path();
    std::string folder = (base / "ostrel-fuzz-XXXXXX").string();
    if (!mkdtemp(folder.data())) std::abort();
    const std::filesystem::path key = std::filesystem::path(folder) / "key";
    std::ofstream(key, std::ios::binary) << std::string(kFixedUserKey, 32);
    // A key others could write is refused, whatever the umask left.
    std::filesystem::permissions(
        key, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // The folder goes when the run ends, however it ends.
    static const std::string toRemove = folder;
    std::atexit([] { std::filesystem::remove_all(toRemove); });
    return settings::detail::ProtectionPlace{key, {}};
  }();
  return place;
}

}  // namespace fuzz_support
