#pragma once
// The text of the Linux settings file. No I/O here.
//
// The file is lines of ASCII, each ended by LF:
//   # any comment line (the writer puts one at the top)
//   <Name>=<type>:<hex>
// <Name> is letters and digits, each name once; <type> is "string" or
// "binary"; <hex> is the value's bytes as pairs of lower-case hex digits
// (empty for an empty value). Hex keeps every 8-bit text and every byte
// safe from line breaks and editors. Anything else is a damaged file.
#include <string>
#include <string_view>
#include <vector>

#include "settings/settings_values.h"

namespace settings {

struct NamedValue {
  std::string name;
  StoredValue value;
};

// Values in file order. Throws SettingsError (naming the file `fileName`
// and saying which line is wrong) on anything that is not exactly the
// format above.
std::vector<NamedValue> parseSettingsFile(std::string_view text, std::string_view fileName = {});

// The file's text for these values, in this order. A name or a type the
// format cannot hold (type Other) is a programming error:
// std::invalid_argument.
std::string formatSettingsFile(const std::vector<NamedValue>& values);

// `text` with these values written into it: a line that names one of them
// is replaced by it (a second line of that name goes), every other line is
// kept byte for byte in its place, even one this program cannot read, and
// the values it does not hold yet come after its last whole line. An empty
// `text` gives formatSettingsFile's. Throws as formatSettingsFile does.
std::string updateSettingsFile(std::string_view text, const std::vector<NamedValue>& values);

// `text` without the lines parseSettingsFile refuses: a line that is not
// a comment and not a whole value line (no "=", a bad name, type or hex), a
// second line of a name, a last line without its LF. Every other line stays
// byte for byte, also one of a value this program does not know. `dropped`
// counts the lines that went.
std::string withoutRefusedLines(std::string_view text, std::size_t& dropped);

// Whether a line of `text` names the value `name`, whatever follows it.
bool holdsValue(std::string_view text, std::string_view name);

}  // namespace settings
