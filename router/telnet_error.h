#pragma once
#include <stdexcept>

namespace router {

// A failure of the Telnet connection; its message is the client's own text.
class TelnetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace router
