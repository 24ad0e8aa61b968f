// Prints how long the program lets the router's open line stand before it
// answers (milliseconds), so that the yardstick client keeps the same rule
// with the program's own value.
#include <cstdio>

#include "router/router_control.h"

int main() {
  std::printf("%lld\n", static_cast<long long>(router::kRouterSettle.count()));
  return 0;
}
