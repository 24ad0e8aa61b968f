#pragma once
#include <stdexcept>

namespace router {

// A failure of the Telnet connection; its message is the client's own text.
class TelnetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A connection attempt given up on request, because the window closes.
class ConnectionAbandoned : public TelnetError {
 public:
  ConnectionAbandoned() : TelnetError("Connection abandoned") {}
};

}  // namespace router
