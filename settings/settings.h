#pragma once
// The login kept per user across runs: the Windows registry key
// HKEY_CURRENT_USER\Software\Ostrel_CDMA, or one file under the user's
// configuration folder on Linux. Values: "Host" (string), "Jmeno" (string),
// "Heslo" (binary: the password, protected for this user on this machine).
// Texts are 8-bit in the system's code page; error messages are UTF-8.
#include <optional>
#include <stdexcept>
#include <string>

namespace settings {

class SettingsError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Login {
  std::string host;      // "Host"
  std::string user;      // "Jmeno"
  std::string password;  // "Heslo", in clear here, protected when stored
};

// What loading found. A value that is not stored is nullopt.
struct LoadedLogin {
  std::optional<std::string> host;
  std::optional<std::string> user;
  std::optional<std::string> password;
};

// One mark for each of the three values.
struct ValueMarks {
  bool host = false;
  bool user = false;
  bool password = false;

  bool operator==(const ValueMarks&) const = default;
};

inline constexpr ValueMarks kAllValues{true, true, true};

// Loading reads "Host", "Jmeno", "Heslo" in this order and stops at the
// first value it cannot take (wrong type, password that cannot be
// unprotected, a store that cannot be read): it throws this, carrying the
// values read before that one, so the caller can still show them, and
// marking those it did not take: that one and the ones after it.
class LoadError : public SettingsError {
 public:
  LoadError(LoadedLogin partial, const std::string& message, ValueMarks unread = kAllValues)
      : SettingsError(message), partial_(std::move(partial)), unread_(unread) {}
  const LoadedLogin& partial() const { return partial_; }
  const ValueMarks& unread() const { return unread_; }

 private:
  LoadedLogin partial_;
  ValueMarks unread_;
};

// Throws LoadError.
LoadedLogin loadLogin();

// Writes the three values, but a value marked in `keepStored` that is
// stored already stays as it is: one that could not be read at the start
// and was not typed over must not be lost (a password sealed under a key
// that is away, or by a newer version). Every other value in the store
// stays as it was. Throws SettingsError when the store cannot be opened,
// created or written.
void storeLogin(const Login& login, ValueMarks keepStored = {});

}  // namespace settings
