/*
 * Builds the picker's list from the data of a registry key's values, not from their names, and
 * sorts it. The key is first asked for its largest sizes, so two buffers allocated once serve the
 * whole enumeration.
 */
#include "serial/port_list_win.h"

#include "platform/registry_key_win.h"
#include "platform/text_win.h"
#include "serial/port_list.h"
#include "serial/port_names.h"

namespace serial {
std::vector<std::string> listSerialPortsFrom(HKEY root, const wchar_t* subkey) {
  std::vector<std::string> ports;
  platform::RegistryKey key;
  if (RegOpenKeyExW(root, subkey, 0, KEY_QUERY_VALUE, key.receive()) != ERROR_SUCCESS)
    return ports;  // no serial ports registered at all

  DWORD valueCount = 0, longestName = 0, largestData = 0;
  if (RegQueryInfoKeyW(key.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, &valueCount,
                       &longestName, &largestData, nullptr, nullptr) != ERROR_SUCCESS)
    return ports;

  // The reported longest name leaves out the terminating zero, which the enumeration call needs
  // room for.
  std::wstring name(longestName + 1, L'\0');
  std::wstring data(largestData / sizeof(wchar_t) + 1, L'\0');
  for (DWORD index = 0; index < valueCount; ++index) {
    // The call overwrites both lengths with what it used, so each turn starts again from the full
    // capacity.
    DWORD nameLength = static_cast<DWORD>(name.size());
    DWORD type = 0;
    DWORD dataBytes = static_cast<DWORD>(data.size() * sizeof(wchar_t));
    const LONG status = RegEnumValueW(key.get(), index, name.data(), &nameLength, nullptr, &type,
                                      reinterpret_cast<BYTE*>(data.data()), &dataBytes);
    if (status == ERROR_NO_MORE_ITEMS) break;  // a port went away meanwhile
    // A value that outgrew the buffers since the sizes were asked fails here and is skipped.
    if (status != ERROR_SUCCESS || type != REG_SZ) continue;
    // The stored string need not end with its terminating zero.
    int length = static_cast<int>(dataBytes / sizeof(wchar_t));
    while (length > 0 && data[static_cast<std::size_t>(length - 1)] == L'\0') --length;
    // "COM3" stored with its zero is 10 bytes: length 5, trimmed to 4. Empty strings give no
    // entry.
    if (length > 0)
      ports.push_back(
          platform::toUtf8(std::wstring_view(data.data(), static_cast<std::size_t>(length))));
  }
  sortPortNames(ports);
  return ports;
}

std::vector<std::string> listSerialPorts() {
  return listSerialPortsFrom(HKEY_LOCAL_MACHINE, L"HARDWARE\\DEVICEMAP\\SERIALCOMM");
}

std::string preselectedPort(const std::vector<std::string>& ports) { return defaultPort(ports); }

}  // namespace serial
