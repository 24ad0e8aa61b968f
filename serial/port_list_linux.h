#pragma once
// The Linux port lister, with the folder it reads as a parameter so that a
// test can hand it a made-up tree.
#include <string>
#include <vector>

namespace serial {

// The entries of `ttyClassDir` (normally /sys/class/tty) that have a device
// behind them, by name, sorted like the picker. Empty when the folder cannot
// be read.
std::vector<std::string> listSerialPortsIn(const std::string& ttyClassDir);

}  // namespace serial
