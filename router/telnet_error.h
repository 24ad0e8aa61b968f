#pragma once
#include <stdexcept>
#include <string>

#include "router/connection_failure.h"

namespace router {

// A failure of the Telnet connection; its message is the client's own text.
class TelnetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A connection attempt that failed: which way, and the system's own words
// as its message.
class ConnectionFailed : public TelnetError {
 public:
  ConnectionFailed(ConnectionFailure failure, const std::string& words)
      : TelnetError(words), failure_(failure) {}
  ConnectionFailure failure() const { return failure_; }

 private:
  ConnectionFailure failure_;
};

// A connection attempt given up on request, because the window closes.
class ConnectionAbandoned : public TelnetError {
 public:
  ConnectionAbandoned() : TelnetError("Connection abandoned") {}
};

}  // namespace router
