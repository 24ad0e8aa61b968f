#pragma once
// The system's resolver, asked and waited for.
#include <string>
#include <vector>

namespace router {

// The failure of a name the resolver does not know.
inline constexpr char kHostNotFound[] = "Host not found";

struct HostAddresses {
  std::vector<std::string> addresses;  // numeric, in the resolver's order; empty on failure
  std::string failure;                 // why, in the system's words
};

// Blocks for as long as the resolver takes; `name` in ASCII (IDNA).
HostAddresses lookUpHost(const std::string& name);

}  // namespace router
