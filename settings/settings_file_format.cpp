/*
 * Turns the settings text into named values and back, one value to a line as name, "=", type, ":"
 * and the data in hex, with "#" lines as comments. Parsing is strict: the first line it cannot
 * take ends it with a SettingsError. The other functions work on text the parser may refuse:
 * updating replaces lines by name and leaves the rest byte for byte, dropping keeps what the
 * parser would accept, and the lookup compares names alone. They share the line helpers but no
 * state, and none of them touches the file itself.
 */
#include "settings/settings_file_format.h"

#include <set>
#include <stdexcept>

#include "platform/hex_digits.h"

namespace settings {
namespace {

constexpr std::string_view kHeader = "# Ostrel_CDMA: Name=type:hex bytes";
// These words stand in the stored lines: with a changed spelling, parseLine would refuse the lines
// already written.
constexpr std::string_view kStringType = "string";
constexpr std::string_view kBinaryType = "binary";

// Names the file: the user has to find it to mend or remove it.
[[noreturn]] void damaged(std::string_view fileName, std::size_t lineNumber,
                          std::string_view what) {
  std::string message = "Soubor nastavení ";
  if (!fileName.empty()) message.append(fileName).append(" ");
  throw SettingsError(message + "je poškozený (řádek " + std::to_string(lineNumber) +
                      "): " + std::string(what));
}

// Neither "=", "#" nor a line feed can be in a name, so a written line cannot pass for a comment
// or split in the wrong place.
bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
}

// An empty line is refused too, as it has no "=". A carriage return before the line feed counts as
// part of the hex, so "Host=string:41" with one has three characters there and is refused as
// incomplete.
NamedValue parseLine(std::string_view line, std::string_view fileName, std::size_t lineNumber) {
  const std::size_t eq = line.find('=');
  if (eq == std::string_view::npos) damaged(fileName, lineNumber, "chybí \"=\".");
  const std::string_view name = line.substr(0, eq);
  if (name.empty()) damaged(fileName, lineNumber, "chybí název hodnoty.");
  for (char c : name)
    if (!isNameChar(c)) damaged(fileName, lineNumber, "neplatný název hodnoty.");

  const std::string_view rest = line.substr(eq + 1);
  const std::size_t colon = rest.find(':');
  if (colon == std::string_view::npos) damaged(fileName, lineNumber, "chybí typ hodnoty.");
  const std::string_view type = rest.substr(0, colon);
  NamedValue parsed{std::string(name), {}};
  if (type == kStringType)
    parsed.value.type = ValueType::String;
  else if (type == kBinaryType)
    parsed.value.type = ValueType::Binary;
  else
    damaged(fileName, lineNumber, "neznámý typ hodnoty.");

  // Nothing after the colon is valid and gives an empty value.
  const std::string_view hex = rest.substr(colon + 1);
  if (hex.size() % 2 != 0) damaged(fileName, lineNumber, "neúplná hodnota.");
  parsed.value.data.reserve(hex.size() / 2);
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    const int high = platform::hexDigitValue(hex[i]);
    const int low = platform::hexDigitValue(hex[i + 1]);
    if (high < 0 || low < 0) damaged(fileName, lineNumber, "neplatný znak v hodnotě.");
    // "41" gives 4 * 16 + 1 = 65, the byte "A".
    parsed.value.data.push_back(static_cast<char>(high * 16 + low));
  }
  return parsed;
}

// The name a line gives its value: what comes before its "="; none for a
// comment or a line without one.
std::string_view lineName(std::string_view line) {
  if (!line.empty() && line.front() == '#') return {};
  const std::size_t eq = line.find('=');
  return eq == std::string_view::npos ? std::string_view() : line.substr(0, eq);
}

// A bad name or type here is the caller's mistake, hence invalid_argument and not SettingsError.
// Hex keeps line feeds in the data from breaking the line.
std::string formatLine(const NamedValue& v) {
  if (v.name.empty()) throw std::invalid_argument("settings value without a name");
  for (char c : v.name)
    if (!isNameChar(c)) throw std::invalid_argument("settings value name: " + v.name);
  std::string line = v.name + '=';
  switch (v.value.type) {
    case ValueType::String:
      line += kStringType;
      break;
    case ValueType::Binary:
      line += kBinaryType;
      break;
    case ValueType::Other:
      throw std::invalid_argument("settings file holds only string and binary values");
  }
  line += ':';
  for (const char c : v.value.data) platform::appendHexByte(line, static_cast<unsigned char>(c));
  line += '\n';
  return line;
}

}  // namespace

std::vector<NamedValue> parseSettingsFile(std::string_view text, std::string_view fileName) {
  std::vector<NamedValue> values;
  std::set<std::string, std::less<>> seen;
  std::size_t lineNumber = 0;
  while (!text.empty()) {
    // Comment lines count too, so the number in a message matches what an editor shows.
    ++lineNumber;
    const std::size_t end = text.find('\n');
    // A last line without its LF means the file was cut short.
    if (end == std::string_view::npos) damaged(fileName, lineNumber, "soubor je neúplný.");
    const std::string_view line = text.substr(0, end);
    text.remove_prefix(end + 1);
    if (!line.empty() && line.front() == '#') continue;
    NamedValue value = parseLine(line, fileName, lineNumber);
    if (!seen.insert(value.name).second)
      damaged(fileName, lineNumber, "hodnota je uvedena dvakrát.");
    values.push_back(std::move(value));
  }
  return values;
}

std::string formatSettingsFile(const std::vector<NamedValue>& values) {
  return updateSettingsFile({}, values);
}

// Names in `values` must differ: a second entry of the same name would be appended at the end, and
// the parser refuses a repeated name.
std::string updateSettingsFile(std::string_view text, const std::vector<NamedValue>& values) {
  std::vector<std::string> lines;
  for (const NamedValue& v : values) lines.push_back(formatLine(v));
  std::vector<bool> placed(values.size(), false);
  const auto place = [&](std::string_view line, std::string& out) {
    const std::string_view name = lineName(line);
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (name.empty() || values[i].name != name) continue;
      // The first line of a name gets the new text; later ones are dropped, since true tells the
      // caller not to copy them.
      if (!placed[i]) out += lines[i];
      placed[i] = true;
      return true;
    }
    return false;
  };

  std::string out;
  if (text.empty()) out.append(kHeader).append("\n");
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) break;  // a last line cut short: it stays last
    if (!place(text.substr(0, end), out)) out.append(text.substr(0, end + 1));
    text.remove_prefix(end + 1);
  }
  // A cut-off last line is replaced when its name matches. Otherwise the new lines go in before
  // it, as text appended after it would run on into the fragment.
  if (!text.empty() && place(text, out)) text = {};
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!placed[i]) out += lines[i];
  out.append(text);
  return out;
}

std::string withoutRefusedLines(std::string_view text, std::size_t& dropped) {
  dropped = 0;
  std::string out;
  std::set<std::string, std::less<>> seen;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    if (end == std::string_view::npos) {  // cut short: the loader refuses it
      ++dropped;
      break;
    }
    const std::string_view line = text.substr(0, end);
    bool keep = !line.empty() && line.front() == '#';
    if (!keep) {
      try {
        // The name is recorded only once its line has parsed, so a damaged line does not shut out
        // a good one of the same name further down. The message is discarded, so no file name or
        // line number is needed.
        keep = seen.insert(parseLine(line, {}, 0).name).second;
      } catch (const SettingsError&) {
        keep = false;
      }
    }
    if (keep)
      out.append(text.substr(0, end + 1));
    else
      ++dropped;
    text.remove_prefix(end + 1);
  }
  return out;
}

bool holdsValue(std::string_view text, std::string_view name) {
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    // Without a line feed, `end` is npos and substr takes all that is left, so a value on a
    // cut-off line counts as held, as does one with damaged data.
    if (lineName(text.substr(0, end)) == name) return true;
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return false;
}

}  // namespace settings
