// The user-scope data-protection service: only this user on this machine
// can unprotect, and changed bytes fail its integrity check.
#include <windows.h>
#include <dpapi.h>

#include "platform/text_win.h"
#include "settings/password_protection.h"
#include "settings/settings.h"

namespace settings {
namespace {

DATA_BLOB blobOf(std::string_view bytes) {
  return {static_cast<DWORD>(bytes.size()),
          reinterpret_cast<BYTE*>(const_cast<char*>(bytes.data()))};
}

// Takes the bytes the service allocated, wiping and freeing its copy.
std::string takeBlob(DATA_BLOB& blob) {
  std::string bytes(reinterpret_cast<const char*>(blob.pbData), blob.cbData);
  SecureZeroMemory(blob.pbData, blob.cbData);
  LocalFree(blob.pbData);
  return bytes;
}

}  // namespace

std::string protectPassword(std::string_view clear) {
  DATA_BLOB in = blobOf(clear);
  DATA_BLOB out{};
  if (!CryptProtectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    throw SettingsError("Heslo nelze zašifrovat: " + platform::systemMessage(GetLastError()));
  return takeBlob(out);
}

std::string unprotectPassword(std::string_view protectedBytes) {
  if (protectedBytes.empty()) throw SettingsError("Uložené heslo je poškozené.");
  DATA_BLOB in = blobOf(protectedBytes);
  DATA_BLOB out{};
  if (!CryptUnprotectData(&in, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &out))
    throw SettingsError("Uložené heslo nelze odšifrovat: " +
                        platform::systemMessage(GetLastError()));
  return takeBlob(out);
}

}  // namespace settings
