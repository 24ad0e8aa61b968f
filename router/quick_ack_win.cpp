/*
 * Sets the socket's acknowledgement frequency to one, so that no segment waits for a second; the
 * call's result is ignored.
 */
#include <winsock2.h>
#include <mstcpip.h>

#include "router/quick_ack.h"

namespace router {

void acknowledgeAtOnce(std::intptr_t socket) {
  DWORD frequency = 1;  // acknowledge every segment
  DWORD returned = 0;
  WSAIoctl(static_cast<SOCKET>(socket), SIO_TCP_SET_ACK_FREQUENCY, &frequency, sizeof frequency,
           nullptr, 0, &returned, nullptr, nullptr);
}

}  // namespace router
