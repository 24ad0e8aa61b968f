#pragma once
// The Windows port lister, with the registry key it reads as parameters so
// that a test can hand it a key of its own.
#include <windows.h>

#include <string>
#include <vector>

namespace serial {

// The string data of the values under `root`\`subkey` (normally
// HKEY_LOCAL_MACHINE "HARDWARE\DEVICEMAP\SERIALCOMM"), sorted like the picker.
// Empty when the key is missing or cannot be read; values that are not
// strings are left out.
std::vector<std::string> listSerialPortsFrom(HKEY root, const wchar_t* subkey);

}  // namespace serial
