#pragma once
// The program's parameters: key "." value, walked strictly in order.
#include <string>
#include <string_view>
#include <vector>

namespace cmdline {

struct Param {
  std::string key;    // before the first "."; empty when there is none
  std::string value;  // after the first "."; the whole parameter without one
};

Param splitParam(std::string_view parameter);

// What the parameters ask for, in their order. A parameter can both set a
// field (by its key) and ask for an action (by its value). Parameters of
// which one does neither ask for nothing at all: a typo beside an action
// ("hsot.10.0.0.2 pripoj") would otherwise act on the stored router.
struct Step {
  enum Kind { SetHost, SetUserName, SetPassword, Restart, Stop };
  Kind kind;
  std::string text;  // the field's new text (empty for the actions)

  bool operator==(const Step&) const = default;
};

std::vector<Step> planSteps(const std::vector<std::string>& parameters);

// Whether `parameter` sets a field or asks for an action.
bool asksForSomething(const std::string& parameter);

// Whether `key` ("host", "uziv", "heslo", A to Z folded) names a field.
bool isFieldKey(std::string_view key);

}  // namespace cmdline
