#pragma once
// Why a connection attempt failed, and the line that tells the user which
// it was, beside the connection message's two fixed lines.
#include <cstdint>
#include <string>
#include <string_view>

namespace router {

inline constexpr std::uint16_t kTelnetPort = 23;
inline constexpr int kConnectTimeoutMs = 10000;

enum class ConnectionFailure {
  NoAddress,         // the address field is empty
  Refused,           // the router answered: nothing listens on the port
  NameNotFound,      // the name server knows no such name
  LookupFailed,      // the look-up failed otherwise (the resolver's words)
  LookupTimedOut,    // no name server answered within the limit
  NoAnswer,          // the address did not answer within the limit
  AlreadyConnected,  // a connection is up, or an attempt is running
  Other,             // anything else (the socket's words)
};

// The line in Czech (UTF-8). `detail` is the system's own words, shown for
// LookupFailed and Other only.
std::string connectionFailureLine(ConnectionFailure failure, std::string_view detail = {});

// Which failure the look-up's own text names ("Host not found" or the
// resolver's words).
ConnectionFailure lookupFailure(std::string_view resolverText);

}  // namespace router
