// The Linux port lister on a made-up /sys/class/tty, with made-up answers
// from the UARTs' driver: no real port is opened.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "serial/port_list.h"
#include "serial/port_list_linux.h"

namespace {

namespace fs = std::filesystem;
using Ports = std::vector<std::string>;

constexpr int kUnknownUart = 0;  // PORT_UNKNOWN
constexpr int k16550A = 4;       // PORT_16550A

class FakeTtyClass : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "ostrel-tty-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    root_ = pattern;
    fs::create_directories(root_ / "devices" / "serial8250");
    fs::create_directories(root_ / "devices" / "usb1" / "1-1:1.0");
    fs::create_directories(root_ / "class" / "tty");
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path ttyClass() const { return root_ / "class" / "tty"; }

  // A terminal as the kernel shows it: a folder, or a link to its folder
  // under devices, with a "device" link when there is hardware behind it
  // and, for a UART, the "type" file its driver shows.
  void addTerminal(const std::string& name, const char* hardware, bool linked = false,
                   const char* typeFile = nullptr) {
    fs::path folder = ttyClass() / name;
    if (linked) {
      folder = root_ / "devices" / "virtual" / name;
      fs::create_directories(folder);
      fs::create_directory_symlink(folder, ttyClass() / name);
    } else {
      fs::create_directory(folder);
    }
    if (hardware) fs::create_directory_symlink(root_ / "devices" / hardware, folder / "device");
    if (typeFile) std::ofstream(folder / "type") << typeFile;
  }

  // The driver's answers by port; every question is noted.
  serial::UartTypeQuery driver(std::vector<std::pair<std::string, std::optional<int>>> answers) {
    return [this, answers](const std::string& name) -> std::optional<int> {
      asked_.push_back(name);
      for (const auto& [port, type] : answers)
        if (port == name) return type;
      ADD_FAILURE() << "no answer for " << name;
      return std::nullopt;
    };
  }

  fs::path root_;
  Ports asked_;
};

TEST_F(FakeTtyClass, ListsTheTerminalsWithHardwareSorted) {
  addTerminal("ttyUSB0", "usb1/1-1:1.0", /*linked=*/true);
  addTerminal("ttyS2", "serial8250", false, "4\n");
  addTerminal("ttyS10", "serial8250", false, "4\n");
  addTerminal("ttyACM0", "usb1/1-1:1.0");
  addTerminal("tty1", nullptr);
  addTerminal("console", nullptr, /*linked=*/true);
  addTerminal("ptmx", nullptr);
  EXPECT_EQ(serial::listSerialPortsIn(ttyClass().string(), driver({})),
            (Ports{"ttyACM0", "ttyS10", "ttyS2", "ttyUSB0"}));
  EXPECT_TRUE(asked_.empty()) << "the tree told every UART's type";
}

// The kernel's 32 ttyS placeholders come with a device link each; only
// those with a UART behind them are ports.
TEST_F(FakeTtyClass, ListsOnlyTheSerialSlotsWhoseUartExists) {
  addTerminal("ttyS0", "serial8250", false, "4\n");        // the tree says 16550A
  addTerminal("ttyS1", "serial8250", false, "0\n");        // the tree says none
  addTerminal("ttyS2", "serial8250");                      // asked: 16550A
  addTerminal("ttyS3", "serial8250", /*linked=*/true);     // asked: none
  addTerminal("ttyS4", "serial8250");                      // the driver cannot be asked
  addTerminal("ttyS5", "serial8250", false, "garbled\n");  // asked: 16550A
  for (int n = 6; n < 32; ++n) addTerminal("ttyS" + std::to_string(n), "serial8250", false, "0");
  addTerminal("ttyUSB0", "usb1/1-1:1.0");
  addTerminal("ttySTM0", "serial8250");  // not a numbered slot: listed like any other
  const Ports listed =
      serial::listSerialPortsIn(ttyClass().string(), driver({{"ttyS2", k16550A},
                                                             {"ttyS3", kUnknownUart},
                                                             {"ttyS4", std::nullopt},
                                                             {"ttyS5", k16550A}}));
  EXPECT_EQ(listed, (Ports{"ttyS0", "ttyS2", "ttyS5", "ttySTM0", "ttyUSB0"}));
  std::sort(asked_.begin(), asked_.end());
  EXPECT_EQ(asked_, (Ports{"ttyS2", "ttyS3", "ttyS4", "ttyS5"}))
      << "only slots whose type the tree does not tell are asked";
}

TEST_F(FakeTtyClass, NoTerminalWithHardwareListsNothing) {
  addTerminal("tty0", nullptr);
  addTerminal("ttyS0", nullptr);  // a slot without even a device
  EXPECT_TRUE(serial::listSerialPortsIn(ttyClass().string(), driver({})).empty());
  EXPECT_TRUE(asked_.empty());
}

TEST_F(FakeTtyClass, UnreadableFolderListsNothing) {
  EXPECT_TRUE(serial::listSerialPortsIn((root_ / "no-such-folder").string(), driver({})).empty());
  const fs::path plainFile = root_ / "tty";
  std::ofstream(plainFile) << "not a folder";
  EXPECT_TRUE(serial::listSerialPortsIn(plainFile.string(), driver({})).empty());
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
