/*
 * Splits each parameter, matches its key and value with ASCII case folded, and joins the resulting
 * steps in order; planning and the single-parameter check share stepsOf, so they cannot disagree.
 */
#include "cmdline/split_param.h"

#include "platform/ascii_fold.h"

namespace cmdline {

Param splitParam(std::string_view parameter) {
  const auto dot = parameter.find('.');
  if (dot == std::string_view::npos) return {std::string(), std::string(parameter)};
  return {std::string(parameter.substr(0, dot)), std::string(parameter.substr(dot + 1))};
}

namespace {

// Compared with folded text, so these must stay lower case.
constexpr std::string_view kHostKey = "host";
constexpr std::string_view kUserKey = "uziv";
constexpr std::string_view kPasswordKey = "heslo";

std::vector<Step> stepsOf(const std::string& parameter) {
  std::vector<Step> steps;
  const Param param = splitParam(parameter);
  const std::string key = platform::foldAsciiLetters(param.key);
  if (key == kHostKey) steps.push_back({Step::SetHost, param.value});
  if (key == kUserKey) steps.push_back({Step::SetUserName, param.value});
  if (key == kPasswordKey) steps.push_back({Step::SetPassword, param.value});
  // Folded for comparison only; the steps above keep the value as typed. Key and value are tested
  // independently: "heslo.pripoj" sets the password to "pripoj" and also restarts.
  const std::string value = platform::foldAsciiLetters(param.value);
  if (value == "pripoj") steps.push_back({Step::Restart, {}});
  if (value == "odpoj") steps.push_back({Step::Stop, {}});
  return steps;
}

}  // namespace

bool isFieldKey(std::string_view key) {
  const std::string folded = platform::foldAsciiLetters(key);
  return folded == kHostKey || folded == kUserKey || folded == kPasswordKey;
}

bool asksForSomething(const std::string& parameter) { return !stepsOf(parameter).empty(); }

std::vector<Step> planSteps(const std::vector<std::string>& parameters) {
  std::vector<Step> steps;
  for (const std::string& parameter : parameters) {
    std::vector<Step> own = stepsOf(parameter);
    // Drops the steps already collected too.
    if (own.empty()) return {};
    steps.insert(steps.end(), own.begin(), own.end());
  }
  return steps;
}

}  // namespace cmdline
