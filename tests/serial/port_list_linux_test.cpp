// The Linux port list: which port the picker shows first, the list on a
// made-up tree of terminals, and the list on a system whose serial devices
// would hold up anyone who opens them.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <chrono>
#include <iostream>
#include <future>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "serial/port_list.h"
#include "tests/support/test_name.h"

namespace {

using namespace std::chrono_literals;
namespace fs = std::filesystem;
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

// The list on a made-up /sys/class/tty: with_blocking_ports.sh --fake-tree
// gives the test empty folders where the system's device scan looks, and
// FIFOs for the serial devices, so that no real port is opened.
class FakeTtyClass : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* ttyClass = std::getenv("FAKE_TTY_CLASS");
    const char* devices = std::getenv("FAKE_TTY_DEVICES");
    if (!ttyClass || !devices) GTEST_SKIP() << "needs with_blocking_ports.sh --fake-tree";
    ttyClass_ = ttyClass;
    devices_ = devices;
    for (const fs::path& folder : {ttyClass_, devices_})
      for (const auto& entry : fs::directory_iterator(folder)) fs::remove_all(entry.path());
    fs::create_directories(devices_ / "drivers");
  }

  // Hardware as the kernel shows it: a device folder bound to `driver`.
  void addHardware(const std::string& name, const std::string& driver) {
    const fs::path folder = devices_ / name;
    fs::create_directories(folder);
    fs::create_directories(devices_ / "drivers" / driver);
    fs::create_directory_symlink(devices_ / "drivers" / driver, folder / "driver");
    std::ofstream(folder / "uevent") << "DRIVER=" << driver << "\n";
  }

  // A terminal as the kernel shows it: a folder under its hardware (or a
  // virtual one without), linked from the class, with a "device" link when
  // there is hardware behind it.
  void addTerminal(const std::string& name, const char* hardware) {
    const fs::path folder = hardware ? devices_ / hardware / name : devices_ / name;
    fs::create_directories(folder);
    std::ofstream(folder / "uevent") << "DEVNAME=" << name << "\n";
    fs::create_directory_symlink(ttyClass_, folder / "subsystem");
    if (hardware) fs::create_directory_symlink(devices_ / hardware, folder / "device");
    fs::create_directory_symlink(folder, ttyClass_ / name);
  }

  fs::path ttyClass_;
  fs::path devices_;
};

TEST_F(FakeTtyClass, ListsTheTerminalsWithHardwareSorted) {
  addHardware("usb1", "ftdi_sio");
  addHardware("usb2", "cdc_acm");
  addTerminal("ttyUSB0", "usb1");
  addTerminal("ttyUSB10", "usb1");
  addTerminal("ttyACM0", "usb2");
  addTerminal("ttyUSB2", "usb1");
  addHardware("soc", "imx-uart");
  addTerminal("ttymxc0", "soc");
  addTerminal("tty1", nullptr);
  addTerminal("console", nullptr);
  addTerminal("ptmx", nullptr);
  EXPECT_EQ(serial::listSerialPorts(),
            (Ports{"ttyACM0", "ttymxc0", "ttyUSB0", "ttyUSB10", "ttyUSB2"}));
}

// The kernel's 32 ttyS placeholders come with hardware each; only those whose
// UART exists are ports. The devices here are FIFOs, which answer no
// question about a UART: none of them is listed.
TEST_F(FakeTtyClass, ListsNoSerialSlotWhoseUartIsNotThere) {
  addHardware("serial8250", "serial8250");
  addHardware("usb1", "ftdi_sio");
  for (int n = 0; n < 32; ++n) addTerminal("ttyS" + std::to_string(n), "serial8250");
  addTerminal("ttyUSB0", "usb1");
  EXPECT_EQ(serial::listSerialPorts(), (Ports{"ttyUSB0"}));
}

TEST_F(FakeTtyClass, NoTerminalWithHardwareListsNothing) {
  addTerminal("tty0", nullptr);
  addTerminal("ttyS0", nullptr);  // a slot without even a device
  EXPECT_TRUE(serial::listSerialPorts().empty());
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
    [](const auto& test) { return testing_support::testName(test.param.what); });

}  // namespace
