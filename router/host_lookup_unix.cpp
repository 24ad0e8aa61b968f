#include <netdb.h>
#include <sys/socket.h>

#include "router/host_lookup.h"

namespace router {

HostAddresses lookUpHost(const std::string& name) {
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  HostAddresses result;
  if (const int code = getaddrinfo(name.c_str(), nullptr, &hints, &found); code != 0) {
    result.failure = code == EAI_NONAME ? "Host not found" : gai_strerror(code);
    return result;
  }
  for (const addrinfo* at = found; at != nullptr; at = at->ai_next) {
    char text[NI_MAXHOST];
    if (getnameinfo(at->ai_addr, at->ai_addrlen, text, sizeof text, nullptr, 0, NI_NUMERICHOST) ==
        0) {
      result.addresses.emplace_back(text);
    }
  }
  freeaddrinfo(found);
  if (result.addresses.empty()) result.failure = "Host not found";
  return result;
}

}  // namespace router
