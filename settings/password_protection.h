#pragma once
// The stored password is protected so that only the same user on the same
// machine can recover it: on Windows by the user-scope data-protection
// service, on Linux by authenticated encryption under a per-user key bound
// to the machine.
#include <string>
#include <string_view>

namespace settings {

// The protected bytes for this password. Throws SettingsError.
std::string protectPassword(std::string_view clear);

// The password back from protected bytes. Bytes that were changed, cut
// short, or protected by another user or on another machine throw
// SettingsError; they never yield a wrong password.
std::string unprotectPassword(std::string_view protectedBytes);

}  // namespace settings
