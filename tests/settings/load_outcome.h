#pragma once
// What a load ended with, as one value the tests can compare: the login
// returned, or the part carried by the LoadError and its message.
#include <string>
#include <utility>

#include "settings/settings.h"

namespace settings::testing_support {

struct LoadOutcome : LoadedLogin {
  std::string error;    // empty when the load returned
  ValueMarks unread{};  // what the error says was not taken
};

template <class Load>
LoadOutcome outcomeOf(Load&& load) {
  try {
    return {std::forward<Load>(load)(), "", {}};
  } catch (const LoadError& e) {
    return {e.partial(), e.what(), e.unread()};
  }
}

}  // namespace settings::testing_support
