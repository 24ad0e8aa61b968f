#pragma once
// Linux password protection (the key is bound to /etc/machine-id), with the places it uses open to
// tests.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace settings::detail {

struct ProtectionPlace {
  // The user's random key, made on first protection, readable by the user only.
  std::filesystem::path keyFile;
  // The machine's identity: the first of these that can be read is mixed
  // into the key, so protected bytes copied to another machine do not open.
  std::vector<std::filesystem::path> machineIdFiles;
};

// The key file in the settings folder and the system's machine-id files.
ProtectionPlace defaultProtectionPlace();

std::string protectPassword(std::string_view clear, const ProtectionPlace& place);
std::string unprotectPassword(std::string_view protectedBytes, const ProtectionPlace& place);

}  // namespace settings::detail
