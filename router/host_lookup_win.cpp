#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>

#include "router/host_lookup.h"

namespace router {

namespace {

// Winsock counts its starts: one of our own keeps it up for the look-up.
class WinsockStarted {
 public:
  WinsockStarted() {
    WSADATA data;
    started_ = WSAStartup(MAKEWORD(2, 2), &data) == 0;
  }
  ~WinsockStarted() {
    if (started_) WSACleanup();
  }
  WinsockStarted(const WinsockStarted&) = delete;
  WinsockStarted& operator=(const WinsockStarted&) = delete;

 private:
  bool started_ = false;
};

}  // namespace

HostAddresses lookUpHost(const std::string& name) {
  const WinsockStarted winsock;
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  HostAddresses result;
  if (const int code = getaddrinfo(name.c_str(), nullptr, &hints, &found); code != 0) {
    result.failure = code == WSAHOST_NOT_FOUND || code == WSANO_DATA
                         ? "Host not found"
                         : "Host lookup failed (error " + std::to_string(code) + ")";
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
  if (result.addresses.empty()) result.failure = "Host not found";
  return result;
}

}  // namespace router
