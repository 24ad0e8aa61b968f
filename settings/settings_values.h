#pragma once
// What the login store keeps, independent of where it keeps it: three named
// values with their types, read and written in a fixed order. Both the
// registry backend and the file backend go through these functions, so the
// order, the type checks and the legacy plain password are decided once.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "settings/settings.h"

namespace settings {

inline constexpr const char* kHostValue = "Host";
inline constexpr const char* kUserValue = "Jmeno";
inline constexpr const char* kPasswordValue = "Heslo";

enum class ValueType {
  String,  // text in the system code page
  Binary,  // raw bytes
  Other,   // anything else a store may hold (a registry number, ...)
};

struct StoredValue {
  ValueType type = ValueType::String;
  std::string data;
};

// Returns the stored value of that name, nullopt when it is not stored;
// throws SettingsError when the store cannot be read.
using ValueReader = std::function<std::optional<StoredValue>(const char* name)>;
// Writes one value; throws SettingsError on failure.
using ValueWriter = std::function<void(const char* name, const StoredValue& value)>;
// Password protection for this user on this machine; both throw SettingsError.
using PasswordProtector = std::function<std::string(std::string_view clear)>;
using PasswordUnprotector = std::function<std::string(std::string_view protectedBytes)>;

// Reads "Host", "Jmeno", "Heslo" in this order and stops at the first one
// that cannot be taken, throwing LoadError with the values before it.
// A string "Heslo" is a plain password left by earlier versions.
LoadedLogin readLogin(const ValueReader& read, const PasswordUnprotector& unprotect);

// Whether the store holds a value of that name, of any type.
using ValueFinder = std::function<bool(const char* name)>;

// Writes "Host" and "Jmeno" as strings and "Heslo" protected as binary,
// in this order, leaving out each one marked in `keepStored` that `isStored`
// finds. Empty texts are written as empty values.
void writeLogin(const Login& login, ValueMarks keepStored, const ValueFinder& isStored,
                const ValueWriter& write, const PasswordProtector& protect);

}  // namespace settings
