// The Linux settings file reader on any file content, then the login
// reader on what it found, with the real password unprotection, and the
// whole load from a file. Properties: damage is a SettingsError, never a
// crash or another error; whatever parses writes back to a file that parses
// to the same values; loading never throws (its errors are reported in
// `error`) and gives the whole login or an error, never a part of it.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_protection_place.h"
#include "store/settings_file_format.h"
#include "store/settings_unix.h"
#include "store/settings_values.h"

namespace {

bool sameValues(const std::vector<store::NamedValue>& a, const std::vector<store::NamedValue>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].name != b[i].name || a[i].value.type != b[i].value.type ||
        a[i].value.data != b[i].value.data)
      return false;
  }
  return true;
}

// The whole load, from a file holding `text`.
void checkLoadFromFile(std::string_view text) {
  static const store::detail::SettingsPlace place{
      fuzz_support::fixedProtectionPlace().keyFile.parent_path() / "settings",
      fuzz_support::fixedProtectionPlace()};
  std::ofstream(place.file, std::ios::binary | std::ios::trunc) << text;
  const store::LoadedLogin loaded = store::detail::loadLogin(place);
  if (loaded.error.empty()) FUZZ_CHECK(loaded.host && loaded.user && loaded.password);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  checkLoadFromFile(text);
  std::vector<store::NamedValue> values;
  try {
    values = store::parseSettingsFile(text);
  } catch (const store::SettingsError&) {
    return 0;  // a damaged file, reported as such
  }

  const std::string written = store::formatSettingsFile(values);
  const std::vector<store::NamedValue> reread = store::parseSettingsFile(written);
  FUZZ_CHECK(sameValues(reread, values));
  FUZZ_CHECK(store::formatSettingsFile(reread) == written);

  const auto read = [&values](const char* name) -> std::optional<store::StoredValue> {
    for (const store::NamedValue& v : values)
      if (v.name == name) return v.value;
    return std::nullopt;
  };
  const auto unprotect = [](std::string_view sealed) {
    return store::detail::unprotectPassword(sealed, fuzz_support::fixedProtectionPlace());
  };
  const store::LoadedLogin loaded = store::readLogin(read, unprotect);
  // Reading stops at the first value it cannot take: nothing after it.
  if (!loaded.error.empty()) FUZZ_CHECK(!loaded.password.has_value());
  if (!loaded.host && !loaded.error.empty() && read("Host")) FUZZ_CHECK(!loaded.user.has_value());
  return 0;
}
