#include "serial/port_list_win.h"

#include "serial/port_list.h"
#include "serial/port_names.h"

namespace serial {
namespace {

class OpenKey {
 public:
  OpenKey(HKEY root, const wchar_t* subkey) {
    if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS) key_ = nullptr;
  }
  ~OpenKey() {
    if (key_) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

std::string toUtf8(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int size = WideCharToMultiByte(CP_UTF8, 0, text, length, nullptr, 0, nullptr, nullptr);
  if (size <= 0) return {};
  std::string out(static_cast<std::size_t>(size), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text, length, out.data(), size, nullptr, nullptr);
  return out;
}

}  // namespace

std::vector<std::string> listSerialPortsFrom(HKEY root, const wchar_t* subkey) {
  std::vector<std::string> ports;
  const OpenKey key(root, subkey);
  if (!key.get()) return ports;  // no serial ports registered at all

  DWORD valueCount = 0, longestName = 0, largestData = 0;
  if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount,
                       &longestName, &largestData, nullptr, nullptr) != ERROR_SUCCESS)
    return ports;

  std::wstring name(longestName + 1, L'\0');
  std::wstring data(largestData / sizeof(wchar_t) + 1, L'\0');
  for (DWORD index = 0; index < valueCount; ++index) {
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD type = 0;
    DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LONG status = RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataBytes);
    if (status == ERROR_NO_MORE_ITEMS) break;  // a port went away meanwhile
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    // The stored string need not end with its terminating zero.
    int length = static_cast<int>(dataBytes / sizeof(wchar_t));
    while (length > 0 && data[static_cast<std::size_t>(length - 1)] == L'\0') --length;
    if (length > 0) ports.push_back(toUtf8(data.data(), length));
  }
  sortPortNames(ports);
  return ports;
}

std::vector<std::string> listSerialPorts() {
  return listSerialPortsFrom(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM");
}

}  // namespace serial
