/*
 * Checks router::lookUpHost on a numeric address and on localhost, reading both the addresses and
 * the failure text it returns.
 */
#include "router/host_lookup.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Only names the system answers itself: no query leaves the machine.
TEST(HostLookup, NumericAddressIsItself) {
  const router::HostAddresses found = router::lookUpHost("127.0.0.1");
  EXPECT_EQ(found.addresses, std::vector<std::string>{"127.0.0.1"});
  EXPECT_TRUE(found.failure.empty());
}

TEST(HostLookup, LocalhostIsALoopbackAddress) {
  const router::HostAddresses found = router::lookUpHost("localhost");
  // With an empty list the loop below would pass without checking anything.
  ASSERT_FALSE(found.addresses.empty()) << found.failure;
  for (const std::string& address : found.addresses) {
    EXPECT_TRUE(address == "127.0.0.1" || address == "::1") << address;
  }
}

}  // namespace
