/*
 * Closes the key if one was opened; a null handle is skipped.
 */
#include "platform/registry_key_win.h"

namespace platform {

RegistryKey::~RegistryKey() {
  if (handle_) RegCloseKey(handle_);
}

}  // namespace platform
