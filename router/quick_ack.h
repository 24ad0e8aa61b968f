#pragma once
// Acknowledge every segment from the router at once. A router's login
// program writes in small pieces and holds each next one until the last is
// acknowledged; the system's delayed acknowledgement (40 ms on Linux,
// 200 ms on Windows) would add that pause to every step of the dialogue.
#include <cstdint>

namespace router {

// `socket` is the connected socket's descriptor; failures are ignored (the
// dialogue is only slower). Linux clears the setting as it goes: call it
// after every read.
void acknowledgeAtOnce(std::intptr_t socket);

}  // namespace router
