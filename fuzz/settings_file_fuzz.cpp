// The Linux settings file reader on any file content, then the login
// reader on what it found, with the real password unprotection, and the
// whole load from a file. Properties: damage is a SettingsError, never a
// crash or another error; whatever parses writes back to a file that parses
// to the same values; loading throws nothing but LoadError and otherwise
// gives the whole login, never a part of it.
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "fuzz_protection_place.h"
#include "settings/settings_file_format.h"
#include "settings/settings_unix.h"
#include "settings/settings_values.h"

namespace {

bool sameValues(const std::vector<settings::NamedValue>& a,
                const std::vector<settings::NamedValue>& b) {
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
  static const settings::detail::SettingsPlace place{
      fuzz_support::fixedProtectionPlace().keyFile.parent_path() / "settings",
      fuzz_support::fixedProtectionPlace()};
  std::ofstream(place.file, std::ios::binary | std::ios::trunc) << text;
  try {
    const settings::LoadedLogin loaded = settings::detail::loadLogin(place);
    FUZZ_CHECK(loaded.host && loaded.user && loaded.password);
  } catch (const settings::LoadError&) {
    // reported to the user; any other exception ends the run as a finding
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(bytes), size);
  checkLoadFromFile(text);
  std::vector<settings::NamedValue> values;
  try {
    values = settings::parseSettingsFile(text);
  } catch (const settings::SettingsError&) {
    return 0;  // a damaged file, reported as such
  }

  const std::string written = settings::formatSettingsFile(values);
  const std::vector<settings::NamedValue> reread = settings::parseSettingsFile(written);
  FUZZ_CHECK(sameValues(reread, values));
  FUZZ_CHECK(settings::formatSettingsFile(reread) == written);

  const auto read = [&values](const char* name) -> std::optional<settings::StoredValue> {
    for (const settings::NamedValue& v : values)
      if (v.name == name) return v.value;
    return std::nullopt;
  };
  const auto unprotect = [](std::string_view sealed) {
    return settings::detail::unprotectPassword(sealed, fuzz_support::fixedProtectionPlace());
  };
  try {
    (void)settings::readLogin(read, unprotect);
  } catch (const settings::LoadError& e) {
    // Reading stops at the first value it cannot take: nothing after it.
    const settings::LoadedLogin& loaded = e.partial();
    FUZZ_CHECK(!loaded.password.has_value());
    if (!loaded.host && read("Host")) FUZZ_CHECK(!loaded.user.has_value());
  }
  return 0;
}
