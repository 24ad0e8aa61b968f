#pragma once
// Linux login store, with its places open to tests.
#include <filesystem>

#include "settings/password_protection_linux.h"
#include "settings/settings.h"

namespace settings::detail {

struct SettingsPlace {
  std::filesystem::path file;  // the settings file (see settings_file_format.h)
  ProtectionPlace protection;  // how "Heslo" is protected
};

// The file "settings" and the key "key" in settingsFolder().
SettingsPlace defaultSettingsPlace();

LoadedLogin loadLogin(const SettingsPlace& place);
void storeLogin(const Login& login, const SettingsPlace& place, ValueMarks keepStored = {});

}  // namespace settings::detail
