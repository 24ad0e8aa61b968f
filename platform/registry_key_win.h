#pragma once
// An open registry key, closed whatever way the operation ends.
#include <windows.h>

namespace platform {

class RegistryKey {
 public:
  RegistryKey() = default;
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;
  ~RegistryKey();

  HKEY get() const { return handle_; }
  // For the Reg*Key* call that opens it; null until then.
  HKEY* receive() { return &handle_; }

 private:
  HKEY handle_ = nullptr;
};

}  // namespace platform
