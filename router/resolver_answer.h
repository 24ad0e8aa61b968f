#pragma once
// What the look-up does the same on every system: ask getaddrinfo for the
// name's stream addresses and turn its answer into numeric texts. Each
// system's file includes its socket header (netdb.h, ws2tcpip.h) before this
// one and says how its resolver's failure codes read.
#include <string>

#include "router/host_lookup.h"

namespace router {

template <typename DescribeFailure>
HostAddresses askResolver(const std::string& name, DescribeFailure describeFailure) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  HostAddresses result;
  if (const int code = getaddrinfo(name.c_str(), nullptr, &hints, &found); code != 0) {
    result.failure = describeFailure(code);
    return result;
  }
  for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
    char text[NI_MAXHOST];
    if (getnameinfo(at->ai_addr, static_cast<socklen_t>(at->ai_addrlen), text, sizeof text, nullptr,
                    0, NI_NUMERICHOST) == 0) {
      result.addresses.emplace_back(text);
    }
  }
  freeaddrinfo(found);
  if (result.addresses.empty()) result.failure = kHostNotFound;
  return result;
}

}  // namespace router
