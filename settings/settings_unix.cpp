#include "settings/settings_unix.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "ostrel_version.h"
#include "settings/settings_file_format.h"
#include "settings/settings_files_unix.h"
#include "settings/settings_values.h"

namespace settings::detail {

SettingsPlace defaultSettingsPlace() {
  return {settingsFolder() / "settings", defaultProtectionPlace()};
}

LoadedLogin loadLogin(const SettingsPlace& place) {
  std::vector<NamedValue> values;
  try {
    checkOwnFolder(place.file.parent_path());
    std::optional<std::string> text = readWholeFile(place.file, "Soubor nastavení");
    if (!text) return {};  // first run: nothing stored
    values = parseSettingsFile(*text, place.file.string());
  } catch (const SettingsError& e) {
    throw LoadError({}, e.what());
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

namespace {

// What a store writes over: the file as it is, or nothing when there is none
// or it cannot be taken (another user's, not a file, too large, a link),
// which the load has said already; such a file is replaced whole.
std::string textToUpdate(const std::filesystem::path& file) {
  try {
    // A link put in the file's place since the load is not read through:
    // its target's lines would be copied into the new file.
    return readWholeFile(file, "Soubor nastavení", Owner::User, Links::Refuse)
        .value_or(std::string());
  } catch (const SettingsError&) {
    return {};
  }
}

}  // namespace

void storeLogin(const Login& login, const SettingsPlace& place, ValueMarks keepStored) {
  checkOwnFolder(place.file.parent_path());
  // A line the load refuses would make every later load fail the same way:
  // it goes with the first store that writes (and says so once).
  std::size_t dropped = 0;
  const std::string old = withoutRefusedLines(textToUpdate(place.file), dropped);
  std::vector<NamedValue> values;
  const auto isStored = [&old](const char* name) { return holdsValue(old, name); };
  const auto write = [&values](const char* name, const StoredValue& value) {
    values.push_back({name, value});
  };
  const auto protect = [&place](std::string_view clear) {
    return protectPassword(clear, place.protection);
  };
  writeLogin(login, keepStored, isStored, write, protect);
  if (values.empty()) return;  // everything stays as it is
  const std::string text = updateSettingsFile(old, values);
  asSettingsError([&] { platform::makeFolders(place.file.parent_path().string()); });
  checkOwnFolder(place.file.parent_path());
  asSettingsError([&] { platform::writeFile(place.file.string(), text); });
  if (dropped > 0)
    std::fprintf(stderr, "%s: Ze souboru nastavení %s byly vypuštěny poškozené řádky (%zu).\n",
                 ostrel::kProgramName, place.file.c_str(), dropped);
}

}  // namespace settings::detail

namespace settings {

LoadedLogin loadLogin() {
  detail::SettingsPlace place;
  try {
    place = detail::defaultSettingsPlace();
  } catch (const SettingsError& e) {  // no home folder to look in
    throw LoadError({}, e.what());
  }
  return detail::loadLogin(place);
}

void storeLogin(const Login& login, ValueMarks keepStored) {
  detail::storeLogin(login, detail::defaultSettingsPlace(), keepStored);
}

}  // namespace settings
