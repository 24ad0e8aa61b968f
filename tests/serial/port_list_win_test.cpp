// The Windows port lister, reading a registry key of the test's own under
// HKEY_CURRENT_USER in place of HKEY_LOCAL_MACHINE's SERIALCOMM.
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <vector>

#include "serial/port_list_win.h"

namespace {

using Ports = std::vector<std::string>;

// The process id in the key's name keeps test programs running at the same time out of each
// other's values.
class RegisteredPorts : public ::testing::Test {
 protected:
  RegisteredPorts()
      : subkey_(L"Software\\OstrelCdmaTests\\SerialComm" + std::to_wstring(GetCurrentProcessId())) {
    // Clears what an earlier run with the same process id may have left; usually there is no key,
    // so the result is not checked.
    RegDeleteTreeW(HKEY_CURRENT_USER, subkey_.c_str());
  }
  ~RegisteredPorts() override {
    RegDeleteTreeW(HKEY_CURRENT_USER, subkey_.c_str());
    RegDeleteKeyW(HKEY_CURRENT_USER, L"Software\\OstrelCdmaTests");  // only once it is empty
  }

  // A value as the serial drivers write them: the device's name, the port's.
  void registerValue(const wchar_t* name, DWORD type, const void* data, DWORD bytes) {
    HKEY key = nullptr;
    // Creates the key or opens the one already there, so repeated calls gather their values under
    // one key. A failed ASSERT leaves only this helper, not the test that called it.
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, subkey_.c_str(), 0, nullptr, 0, KEY_SET_VALUE,
                              nullptr, &key, nullptr),
              ERROR_SUCCESS);
    EXPECT_EQ(RegSetValueExW(key, name, 0, type, static_cast<const BYTE*>(data), bytes),
              ERROR_SUCCESS);
    RegCloseKey(key);
  }
  void registerPort(const wchar_t* device, const std::wstring& port) {
    // The size is in bytes and counts the ending zero: COM2 is (4 + 1) * 2 = 10 bytes.
    registerValue(device, REG_SZ, port.c_str(),
                  static_cast<DWORD>((port.size() + 1) * sizeof(wchar_t)));
  }

  Ports listed() const { return serial::listSerialPortsFrom(HKEY_CURRENT_USER, subkey_.c_str()); }

  std::wstring subkey_;
};

TEST_F(RegisteredPorts, ListsTheValuesDataSortedAsText) {
  registerPort(L"\\Device\\Serial0", L"COM2");
  registerPort(L"\\Device\\VCP0", L"COM10");
  registerPort(L"\\Device\\Serial1", L"COM1");
  EXPECT_EQ(listed(), (Ports{"COM1", "COM10", "COM2"}));
}

TEST_F(RegisteredPorts, OnlyStringsCountAndAMissingEndingZeroIsNoMatter) {
  registerPort(L"\\Device\\Serial0", L"COM4");
  const DWORD number = 3;
  registerValue(L"\\Device\\Odd", REG_DWORD, &number, sizeof number);
  const std::wstring unterminated = L"COM3";
  // Passes 4 * 2 = 8 bytes, leaving out the ending zero, so the lister has to take the name's
  // length from the stored size.
  registerValue(L"\\Device\\USBSER000", REG_SZ, unterminated.data(),
                static_cast<DWORD>(unterminated.size() * sizeof(wchar_t)));
  EXPECT_EQ(listed(), (Ports{"COM3", "COM4"}));
}

TEST_F(RegisteredPorts, EmptyOrMissingKeyListsNothing) {
  // Must come before the first registerValue, which creates the key.
  EXPECT_TRUE(listed().empty()) << "no key";
  registerValue(L"\\Device\\Odd", REG_DWORD, "\0\0\0\0", 4);
  EXPECT_TRUE(listed().empty()) << "no string value";
}

}  // namespace
