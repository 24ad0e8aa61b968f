#include "settings/settings_values.h"

namespace settings {
namespace {

std::string notTextMessage(const char* name) {
  return std::string("Uložená hodnota \"") + name + "\" není text.";
}

std::optional<std::string> readText(const ValueReader& read, const char* name) {
  std::optional<StoredValue> value = read(name);
  if (!value) return std::nullopt;
  if (value->type != ValueType::String) throw SettingsError(notTextMessage(name));
  return std::move(value->data);
}

std::optional<std::string> readPassword(const ValueReader& read,
                                        const PasswordUnprotector& unprotect) {
  std::optional<StoredValue> value = read(kPasswordValue);
  if (!value) return std::nullopt;
  switch (value->type) {
    case ValueType::Binary:
      return unprotect(value->data);
    case ValueType::String:  // written in clear by earlier versions
      return std::move(value->data);
    case ValueType::Other:
      break;
  }
  throw SettingsError("Uložené heslo má neznámý typ hodnoty.");
}

}  // namespace

LoadedLogin readLogin(const ValueReader& read, const PasswordUnprotector& unprotect) {
  LoadedLogin loaded;
  try {
    loaded.host = readText(read, kHostValue);
    loaded.user = readText(read, kUserValue);
    loaded.password = readPassword(read, unprotect);
  } catch (const SettingsError& e) {
    throw LoadError(std::move(loaded), e.what());
  }
  return loaded;
}

void writeLogin(const Login& login, const ValueWriter& write, const PasswordProtector& protect) {
  write(kHostValue, StoredValue{ValueType::String, login.host});
  write(kUserValue, StoredValue{ValueType::String, login.user});
  write(kPasswordValue, StoredValue{ValueType::Binary, protect(login.password)});
}

}  // namespace settings
