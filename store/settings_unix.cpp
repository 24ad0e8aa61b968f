#include "store/settings_unix.h"

#include <algorithm>
#include <vector>

#include "store/settings_file_format.h"
#include "store/settings_files_unix.h"
#include "store/settings_values.h"

namespace store::detail {

SettingsPlace defaultSettingsPlace() {
  return {settingsFolder() / "settings", defaultProtectionPlace()};
}

LoadedLogin loadLogin(const SettingsPlace& place) {
  std::vector<NamedValue> values;
  try {
    std::optional<std::string> text = readWholeFile(place.file);
    if (!text) return {};  // first run: nothing stored
    values = parseSettingsFile(*text);
  } catch (const SettingsError& e) {
    LoadedLogin failed;
    failed.error = e.what();
    return failed;
  }
  // Every store writes all three values, so a file without one of them was
  // cut short or damaged: that is an error, not a value never stored.
  const auto read = [&values, &place](const char* name) -> std::optional<StoredValue> {
    auto found = std::find_if(values.begin(), values.end(),
                              [name](const NamedValue& v) { return v.name == name; });
    if (found == values.end())
      throw SettingsError("Soubor nastavení " + place.file.string() +
                          " je neúplný: chybí hodnota \"" + name + "\".");
    return found->value;
  };
  const auto unprotect = [&place](std::string_view bytes) {
    return unprotectPassword(bytes, place.protection);
  };
  return readLogin(read, unprotect);
}

void storeLogin(const Login& login, const SettingsPlace& place) {
  std::vector<NamedValue> values;
  const auto write = [&values](const char* name, const StoredValue& value) {
    values.push_back({name, value});
  };
  const auto protect = [&place](std::string_view clear) {
    return protectPassword(clear, place.protection);
  };
  writeLogin(login, write, protect);
  makeFolder(place.file.parent_path());
  replaceFile(place.file, formatSettingsFile(values));
}

}  // namespace store::detail

namespace store {

LoadedLogin loadLogin() {
  try {
    return detail::loadLogin(detail::defaultSettingsPlace());
  } catch (const SettingsError& e) {  // no home folder to look in
    LoadedLogin failed;
    failed.error = e.what();
    return failed;
  }
}

void storeLogin(const Login& login) { detail::storeLogin(login, detail::defaultSettingsPlace()); }

}  // namespace store
