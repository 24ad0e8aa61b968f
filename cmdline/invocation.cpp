#include "cmdline/invocation.h"

#include <utility>

#include "cmdline/split_param.h"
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

}  // namespace

Request requestOf(const std::vector<std::string>& parameters) {
  if (parameters.empty()) return Request::Window;
  if (parameters.size() == 1 && isHelpSwitch(parameters[0])) return Request::Help;
  if (parameters.size() == 1 && isVersionSwitch(parameters[0])) return Request::Version;
  return Request::Run;
}

std::string versionText() { return std::string("Ostrel_CDMA ") + ostrel::kVersion + "\n"; }

std::vector<std::string> ignoredParameterLines(const std::vector<std::string>& parameters) {
  std::vector<std::string> lines;
  for (const std::string& parameter : parameters) {
    if (!planSteps({parameter}).empty()) continue;
    std::string line = "Ostrel_CDMA: ignored parameter ";
    const std::string quoted = "\"" + printable(parameter) + "\"";
    if (isHelpSwitch(parameter)) {
      line += quoted + " (help only as the only parameter)";
    } else if (isVersionSwitch(parameter)) {
      line += quoted + " (the version only as the only parameter)";
    } else if (parameter.find('.') == std::string::npos) {
      line += quoted + " (not pripoj or odpoj)";
    } else {
      line += "with the unknown key \"" + printable(SplitParam(parameter).key) +
              "\" (its value is not shown)";
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

}  // namespace cmdline
