// The parameter walk on any command line: the input is the parameters,
// separated by NUL bytes as the system hands them over. Properties: a
// parameter is cut at its first "." only and nothing is lost; parameters
// are walked strictly in order, each on its own, and one that gives no
// step leaves the whole run without any; one parameter gives at most one
// field step (its value, unchanged) followed by at most one action; every
// parameter that gives no step gets one printable "ignored" line; more than
// one parameter is always a run.
#include <cstdint>
#include <string>
#include <vector>

#include "cmdline/invocation.h"
#include "cmdline/split_param.h"
#include "fuzz_check.h"

namespace {

bool isField(cmdline::Step::Kind kind) {
  return kind == cmdline::Step::SetHost || kind == cmdline::Step::SetUserName ||
         kind == cmdline::Step::SetPassword;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(bytes), size);
  std::vector<std::string> parameters;
  for (std::size_t from = 0; from <= input.size();) {
    const std::size_t nul = std::min(input.find('\0', from), input.size());
    parameters.emplace_back(input.substr(from, nul - from));
    from = nul + 1;
  }

  std::vector<cmdline::Step> oneByOne;
  std::size_t doingNothing = 0;
  for (const std::string& parameter : parameters) {
    const cmdline::Param param = cmdline::splitParam(parameter);
    const std::size_t dot = parameter.find('.');
    if (dot == std::string::npos) {
      FUZZ_CHECK(param.key.empty());
      FUZZ_CHECK(param.value == parameter);
    } else {
      FUZZ_CHECK(param.key.find('.') == std::string::npos);
      FUZZ_CHECK(param.key + "." + param.value == parameter);
    }

    const std::vector<cmdline::Step> steps = cmdline::planSteps({parameter});
    FUZZ_CHECK(steps.size() <= 2);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      if (isField(steps[i].kind)) {
        FUZZ_CHECK(i == 0);
        FUZZ_CHECK(steps[i].text == param.value);
      } else {
        FUZZ_CHECK(steps[i].text.empty());
        FUZZ_CHECK(i == steps.size() - 1);
      }
    }
    oneByOne.insert(oneByOne.end(), steps.begin(), steps.end());
    if (steps.empty()) ++doingNothing;
  }
  FUZZ_CHECK(cmdline::planSteps(parameters) ==
             (doingNothing == 0 ? oneByOne : std::vector<cmdline::Step>{}));
  const std::vector<std::string> ignored = cmdline::ignoredParameterLines(parameters);
  FUZZ_CHECK(ignored.size() == doingNothing);
  for (const std::string& line : ignored) {
    for (const char c : line) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f);
  }
  // Help and version count only alone: among others they are a run.
  FUZZ_CHECK(parameters.size() == 1 || cmdline::requestOf(parameters) == cmdline::Request::Run);
  return 0;
}
