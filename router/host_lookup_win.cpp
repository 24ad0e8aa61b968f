#include <winsock2.h>
#include <ws2tcpip.h>

#include <string>

#include "router/host_lookup.h"
#include "router/resolver_answer.h"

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
  return askResolver(name, [](int code) -> std::string {
    return code == WSAHOST_NOT_FOUND || code == WSANO_DATA
               ? kHostNotFound
               : "Host lookup failed (error " + std::to_string(code) + ")";
  });
}

}  // namespace router
