#pragma once
// Windows login store in the registry under HKEY_CURRENT_USER, with the
// key's path open to tests.
#include <string>

#include "settings/settings.h"

namespace settings::detail {

// Opens HKEY_CURRENT_USER\<subkey> for reading only; a missing key is a
// first run (nothing stored), not an error.
LoadedLogin loadLoginFrom(const std::string& subkey);

// Creates HKEY_CURRENT_USER\<subkey> (and any key above it) when missing.
// Values of other names are separate values and stay as they are.
void storeLoginTo(const std::string& subkey, const Login& login, ValueMarks keepStored = {});

}  // namespace settings::detail
