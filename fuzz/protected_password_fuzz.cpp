// The protected password bytes. Properties: any password survives
// protection unchanged; a protected value with any byte changed, or cut
// short, is refused with a SettingsError and never yields a password;
// arbitrary bytes in "Heslo" are refused or opened, never a crash.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <string>

#include "fuzz_check.h"
#include "fuzz_protection_place.h"
#include "settings/settings.h"

namespace {

using settings::detail::protectPassword;
using settings::detail::unprotectPassword;

bool refused(std::string_view sealed) {
  try {
    (void)unprotectPassword(sealed, fuzz_support::fixedProtectionPlace());
  } catch (const settings::SettingsError&) {
    return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  // The raw input as stored bytes (the seeds hold real protected values).
  (void)refused(std::string_view(reinterpret_cast<const char*>(bytes), size));

  FuzzedDataProvider provider(bytes, size);
  const auto changeAt = provider.ConsumeIntegral<std::uint16_t>();
  const auto change = static_cast<char>(provider.ConsumeIntegralInRange<std::uint8_t>(1, 255));
  const auto cutAt = provider.ConsumeIntegral<std::uint16_t>();
  const std::string password = provider.ConsumeRemainingBytesAsString();

  const std::string sealed = protectPassword(password, fuzz_support::fixedProtectionPlace());
  FUZZ_CHECK(unprotectPassword(sealed, fuzz_support::fixedProtectionPlace()) == password);

  std::string changed = sealed;
  changed[changeAt % changed.size()] ^= change;
  FUZZ_CHECK(refused(changed));
  FUZZ_CHECK(refused(std::string_view(sealed).substr(0, cutAt % sealed.size())));
  FUZZ_CHECK(refused(sealed + change));
  return 0;
}
