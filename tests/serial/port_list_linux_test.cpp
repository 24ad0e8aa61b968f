// The Linux port list: which port the picker shows first, and the list itself
// on a system whose serial devices would hold up anyone who opens them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <iostream>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "serial/port_list.h"

namespace {

using namespace std::chrono_literals;
using Ports = std::vector<std::string>;

// Run by with_blocking_ports.sh, where every serial device node is a FIFO
// that nobody writes to: opening one to ask it anything (without
// O_NONBLOCK) waits for ever, as a line without carrier can. The picker is
// filled as the window opens; its list must not wait on any device.
TEST(PortListOnThisSystem, ReturnsWhileEveryPortDeviceWouldHoldAnOpen) {
  const char* replaced = std::getenv("BLOCKING_PORT_DEVICES");
  if (!replaced) GTEST_SKIP() << "needs the devices of with_blocking_ports.sh";
  auto listed = std::make_shared<std::promise<Ports>>();
  std::future<Ports> ports = listed->get_future();
  // Detached: a list that hangs would keep the test from ending.
  std::thread([listed] { listed->set_value(serial::listSerialPorts()); }).detach();
  ASSERT_EQ(ports.wait_for(5s), std::future_status::ready)
      << "the list waits on a device (" << replaced << " devices are FIFOs)";
  std::string shown;
  for (const std::string& port : ports.get()) shown += port + " ";
  std::cout << "listed: " << shown << "(" << replaced << " devices are FIFOs)\n";
}

struct PreselectCase {
  const char* what;
  Ports listed;
  std::string shown;
};

void PrintTo(const PreselectCase& c, std::ostream* out) { *out << c.what; }

class PreselectTest : public ::testing::TestWithParam<PreselectCase> {};

TEST_P(PreselectTest, ShowsTheUsbModemFirst) {
  EXPECT_EQ(serial::preselectedPort(GetParam().listed), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Ports, PreselectTest,
    ::testing::Values(
        PreselectCase{"USB adapter after a serial line", {"ttyS0", "ttyUSB0"}, "ttyUSB0"},
        PreselectCase{
            "ACM modem before the USB adapter", {"ttyACM1", "ttyS0", "ttyUSB0"}, "ttyACM1"},
        PreselectCase{"several USB adapters", {"ttyS0", "ttyUSB1", "ttyUSB2"}, "ttyUSB1"},
        PreselectCase{"serial lines only", {"ttyS0", "ttyS1"}, "ttyS0"},
        PreselectCase{"a name that only starts alike", {"ttyS0", "ttyUS"}, "ttyS0"},
        PreselectCase{"none", {}, ""}),
    [](const auto& test) {
      std::string name;
      for (const char c : std::string(test.param.what))
        name += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
      return name;
    });

}  // namespace
