/*
 * Asks for immediate acknowledgement with TCP_QUICKACK; the result of the call is not checked.
 */
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include "router/quick_ack.h"

namespace router {

void acknowledgeAtOnce(std::intptr_t socket) {
  const int on = 1;
  setsockopt(static_cast<int>(socket), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

}  // namespace router
