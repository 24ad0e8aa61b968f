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

// Loading reads "Host", "Jmeno", "Heslo" in this order and stops at the
// first value it cannot take (wrong type, password that cannot be
// unprotected, a store that cannot be read): it throws this, carrying the
// values read before that one, so the caller can still show them.
class LoadError : public SettingsError {
 public:
  LoadError(LoadedLogin partial, const std::string& message)
      : SettingsError(message), partial_(std::move(partial)) {}
  const LoadedLogin& partial() const { return partial_; }

 private:
  LoadedLogin partial_;
};

// Throws LoadError.
LoadedLogin loadLogin();

// Writes all three values; throws SettingsError when the store cannot be
// opened, created or written.
void storeLogin(const Login& login);

}  // namespace settings
