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

// Overwrites the whole of `bytes`' buffer (up to its capacity, not only its
// size) with zeros and leaves it empty, the buffer kept: key material must
// not linger in memory that is given back.
void wipeSecret(std::string& bytes);

// Key material that is wiped when it goes out of scope.
struct WipedText {
  std::string bytes;
  WipedText() = default;
  WipedText(const WipedText&) = delete;
  WipedText& operator=(const WipedText&) = delete;
  ~WipedText() { wipeSecret(bytes); }
};

std::string protectPassword(std::string_view clear, const ProtectionPlace& place);
std::string unprotectPassword(std::string_view protectedBytes, const ProtectionPlace& place);

}  // namespace settings::detail
