#include "settings/settings_win.h"

#include <windows.h>

#include "ostrel_version.h"
#include "platform/registry_key_win.h"
#include "platform/text_win.h"
#include "settings/password_protection.h"
#include "settings/settings_values.h"

namespace settings::detail {
namespace {

// HKEY_CURRENT_USER\Software\<the program's name>.
std::string settingsKey() { return std::string("Software\\") + ostrel::kProgramName; }

std::string keyName(const std::string& subkey) { return "HKEY_CURRENT_USER\\" + subkey; }

ValueType typeOf(DWORD registryType) {
  switch (registryType) {
    case REG_SZ:
    // Other tools (reg add /t REG_EXPAND_SZ, a deployment's policy) write
    // the strings so; read as the text it is, "%...%" left unexpanded.
    case REG_EXPAND_SZ:
      return ValueType::String;
    case REG_BINARY:
      return ValueType::Binary;
    default:
      return ValueType::Other;
  }
}

std::optional<StoredValue> readValue(HKEY key, const char* name) {
  DWORD type = 0;
  DWORD size = 0;
  LONG rc = RegQueryValueExA(key, name, nullptr, &type, nullptr, &size);
  // The value may grow between asking its size and reading it: a few tries.
  for (int attempt = 0; rc == ERROR_SUCCESS && attempt < 8; ++attempt) {
    std::string data(size, '\0');
    DWORD got = size;
    rc = RegQueryValueExA(key, name, nullptr, &type, reinterpret_cast<BYTE*>(data.data()), &got);
    if (rc == ERROR_MORE_DATA) {
      size = got;
      rc = ERROR_SUCCESS;
      continue;
    }
    if (rc != ERROR_SUCCESS) break;
    data.resize(got);
    if ((type == REG_SZ || type == REG_EXPAND_SZ) && !data.empty() && data.back() == '\0') {
      data.pop_back();
    }
    return StoredValue{typeOf(type), std::move(data)};
  }
  if (rc == ERROR_FILE_NOT_FOUND) return std::nullopt;
  if (rc == ERROR_SUCCESS) rc = ERROR_MORE_DATA;  // kept growing
  throw SettingsError(std::string("Nelze číst hodnotu \"") + name +
                      "\" z registru: " + platform::systemMessage(static_cast<DWORD>(rc)));
}

void writeValue(HKEY key, const char* name, const StoredValue& value) {
  // A string goes with its terminating zero, which c_str() provides.
  const bool text = value.type == ValueType::String;
  const DWORD size = static_cast<DWORD>(value.data.size() + (text ? 1 : 0));
  const LONG rc = RegSetValueExA(key, name, 0, text ? REG_SZ : REG_BINARY,
                                 reinterpret_cast<const BYTE*>(value.data.c_str()), size);
  if (rc != ERROR_SUCCESS)
    throw SettingsError(std::string("Nelze uložit hodnotu \"") + name +
                        "\" do registru: " + platform::systemMessage(static_cast<DWORD>(rc)));
}

}  // namespace

LoadedLogin loadLoginFrom(const std::string& subkey) {
  platform::RegistryKey key;
  const LONG rc = RegOpenKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, KEY_READ, key.receive());
  if (rc == ERROR_FILE_NOT_FOUND) return {};  // first run: nothing stored
  if (rc != ERROR_SUCCESS)
    throw LoadError({}, "Nelze otevřít klíč registru " + keyName(subkey) + ": " +
                            platform::systemMessage(static_cast<DWORD>(rc)));
  const auto read = [&key](const char* name) { return readValue(key.get(), name); };
  // An empty binary "Heslo" (reg add /t REG_BINARY without data, as a tool
  // clears it) holds no password: an empty one. A sealed password, even an
  // empty one, is never empty.
  const auto unprotect = [](std::string_view stored) {
    return stored.empty() ? std::string() : settings::unprotectPassword(stored);
  };
  return readLogin(read, unprotect);
}

void storeLoginTo(const std::string& subkey, const Login& login, ValueMarks keepStored) {
  platform::RegistryKey key;
  const LONG rc =
      RegCreateKeyExA(HKEY_CURRENT_USER, subkey.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                      KEY_ALL_ACCESS, nullptr, key.receive(), nullptr);
  if (rc != ERROR_SUCCESS)
    throw SettingsError("Nelze vytvořit klíč registru " + keyName(subkey) + ": " +
                        platform::systemMessage(static_cast<DWORD>(rc)));
  const auto isStored = [&key](const char* name) {
    const LONG found = RegQueryValueExA(key.get(), name, nullptr, nullptr, nullptr, nullptr);
    return found == ERROR_SUCCESS || found == ERROR_MORE_DATA;
  };
  const auto write = [&key](const char* name, const StoredValue& value) {
    writeValue(key.get(), name, value);
  };
  writeLogin(login, keepStored, isStored, write, settings::protectPassword);
}

}  // namespace settings::detail

namespace settings {

LoadedLogin loadLogin() { return detail::loadLoginFrom(detail::settingsKey()); }

void storeLogin(const Login& login, ValueMarks keepStored) {
  detail::storeLoginTo(detail::settingsKey(), login, keepStored);
}

}  // namespace settings
