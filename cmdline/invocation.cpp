#include "cmdline/invocation.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "cmdline/split_param.h"
#include "platform/ascii_fold.h"
#include "ostrel_version.h"

namespace cmdline {

namespace {

bool isHelpSwitch(const std::string& parameter) {
  return parameter == "--help" || parameter == "-h" || parameter == "/?";
}

bool isVersionSwitch(const std::string& parameter) { return parameter == "--version"; }

// A parameter is written back as given, but nothing in it may move the
// cursor or start an escape sequence on the terminal or in the log.
std::string printable(std::string text) {
  for (char& c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f) c = '?';
  }
  return text;
}

// Where the key of a mistyped key.value ends: "heslo=x" and "heslo:x" are
// as likely as the "." they miss, and what follows may be a password.
constexpr std::string_view kKeyEnds = ".=:";

// The key without the dashes or the slash of a switch: "--heslo=x" is named
// "heslo".
std::string keyOf(std::string_view parameter) {
  std::string_view key = parameter.substr(0, parameter.find_first_of(kKeyEnds));
  key.remove_prefix(std::min(key.find_first_not_of("-/"), key.size()));
  return std::string(key);
}

// "--heslo secret": the word after a switch we do not know may be its value.
bool isSwitch(std::string_view parameter) {
  return parameter.size() > 1 && (parameter.front() == '-' || parameter.front() == '/');
}

}  // namespace

Request requestOf(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return Request::Window;
  if (parameters.size() == 1 && isHelpSwitch(parameters[0])) return Request::Help;
  if (parameters.size() == 1 && isVersionSwitch(parameters[0])) return Request::Version;
  return Request::Run;
}

Invocation invocationOf(const std::vector<std::string>& sent,
                        const std::vector<std::string>& shown) {
  Invocation invocation{requestOf(sent), {}, {}};
  if (invocation.unattended()) {
    invocation.steps = planSteps(sent);
    invocation.ignoredLines = ignoredParameterLines(shown);
  }
  return invocation;
}

std::string versionText() {
  return std::string(ostrel::kProgramName) + " " + ostrel::kVersion + "\n";
}

std::string usageHintLine() { return std::string("nápověda: ") + ostrel::kProgramName + " --help"; }

std::vector<std::string> ignoredParameterLines(const std::vector<std::string>& parameters) {
  std::vector<std::string> lines;
  const std::string* unknownSwitch = nullptr;  // the parameter before, when it is one
  for (const std::string& parameter : parameters) {
    const std::string* before = std::exchange(unknownSwitch, nullptr);
    if (asksForSomething(parameter)) continue;
    std::string line = "přeskočený parametr ";
    const std::string quoted = "\"" + printable(parameter) + "\"";
    if (before != nullptr) {
      line += "po \"" + printable(*before) + "\" (možná jeho hodnota: neukazuje se)";
    } else if (isHelpSwitch(parameter)) {
      line += quoted + " (nápověda jen jako jediný parametr)";
    } else if (isVersionSwitch(parameter)) {
      line += quoted + " (verze jen jako jediný parametr)";
    } else if (parameter.find_first_of(kKeyEnds) != std::string::npos) {
      const std::string key = keyOf(parameter);
      if (isFieldKey(key)) {
        // A known key with another mark than its ".": say how it is written.
        line += "s klíčem \"" + printable(key) + "\": za klíčem patří \".\" (" +
                platform::foldAsciiLetters(key) + ".…; hodnota se neukazuje)";
      } else {
        line += "s neznámým klíčem \"" + printable(key) + "\" (hodnota se neukazuje)";
      }
    } else {
      line += quoted + " (není pripoj ani odpoj)";
      if (isSwitch(parameter)) unknownSwitch = &parameter;
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace cmdline
