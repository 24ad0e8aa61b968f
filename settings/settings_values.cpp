/*
 * Decides how a login maps to three stored values, leaving the actual storage and the password
 * protection to functions the caller passes in. Reading goes value by value and reports how far it
 * got when one fails; writing skips a value only when the caller wants it kept and the store has
 * it.
 */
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
  // The move avoids copying out of the local optional, which is not used again.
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
  // Each mark is cleared only after its value was taken. If the user name fails, host is already
  // in `loaded` and its mark is cleared, while user and password stay marked. A value that is
  // merely absent gives nullopt and counts as read.
  ValueMarks unread = kAllValues;
  try {
    loaded.host = readText(read, kHostValue);
    unread.host = false;
    loaded.user = readText(read, kUserValue);
    unread.user = false;
    loaded.password = readPassword(read, unprotect);
    unread.password = false;
  } catch (const SettingsError& e) {
    throw LoadError(std::move(loaded), e.what(), unread);
  }
  return loaded;
}

// Both conditions are needed to skip a value: one marked as kept but absent from the store is
// still written from `login`, so the store ends up with all three.
void writeLogin(const Login& login, ValueMarks keepStored, const ValueFinder& isStored,
                const ValueWriter& write, const PasswordProtector& protect) {
  // A kept password is not protected anew: no key is made for it.
  if (!(keepStored.host && isStored(kHostValue)))
    write(kHostValue, StoredValue{ValueType::String, login.host});
  if (!(keepStored.user && isStored(kUserValue)))
    write(kUserValue, StoredValue{ValueType::String, login.user});
  if (!(keepStored.password && isStored(kPasswordValue)))
    write(kPasswordValue, StoredValue{ValueType::Binary, protect(login.password)});
}

}  // namespace settings
