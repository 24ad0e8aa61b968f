// The Linux port lister on a made-up /sys/class/tty.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "serial/port_list_linux.h"

namespace {

namespace fs = std::filesystem;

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
  // under devices, with a "device" link when there is hardware behind it.
  void addTerminal(const std::string& name, const char* hardware, bool linked = false) {
    fs::path folder = ttyClass() / name;
    if (linked) {
      folder = root_ / "devices" / "virtual" / name;
      fs::create_directories(folder);
      fs::create_directory_symlink(folder, ttyClass() / name);
    } else {
      fs::create_directory(folder);
    }
    if (hardware) fs::create_directory_symlink(root_ / "devices" / hardware, folder / "device");
  }

  fs::path root_;
};

TEST_F(FakeTtyClass, ListsTheTerminalsWithHardwareSorted) {
  addTerminal("ttyUSB0", "usb1/1-1:1.0", /*linked=*/true);
  addTerminal("ttyS2", "serial8250");
  addTerminal("ttyS10", "serial8250");
  addTerminal("ttyACM0", "usb1/1-1:1.0");
  addTerminal("tty1", nullptr);
  addTerminal("console", nullptr, /*linked=*/true);
  addTerminal("ptmx", nullptr);
  EXPECT_EQ(serial::listSerialPortsIn(ttyClass().string()),
            (std::vector<std::string>{"ttyACM0", "ttyS10", "ttyS2", "ttyUSB0"}));
}

TEST_F(FakeTtyClass, NoTerminalWithHardwareListsNothing) {
  addTerminal("tty0", nullptr);
  EXPECT_TRUE(serial::listSerialPortsIn(ttyClass().string()).empty());
}

TEST_F(FakeTtyClass, UnreadableFolderListsNothing) {
  EXPECT_TRUE(serial::listSerialPortsIn((root_ / "no-such-folder").string()).empty());
  const fs::path plainFile = root_ / "tty";
  std::ofstream(plainFile) << "not a folder";
  EXPECT_TRUE(serial::listSerialPortsIn(plainFile.string()).empty());
}

}  // namespace
