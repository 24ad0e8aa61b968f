#pragma once
// Linux login store, with its places open to tests.
#include <filesystem>

#include "store/password_protection_unix.h"
#include "store/settings.h"

namespace store::detail {

struct SettingsPlace {
  std::filesystem::path file;  // the settings file (see settings_file_format.h)
  ProtectionPlace protection;  // how "Heslo" is protected
};

// The file "settings" and the key "key" in settingsFolder().
SettingsPlace defaultSettingsPlace();

LoadedLogin loadLogin(const SettingsPlace& place);
void storeLogin(const Login& login, const SettingsPlace& place);

}  // namespace store::detail
