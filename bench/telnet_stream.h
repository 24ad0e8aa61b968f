#pragma once
// A made-up router stream for the codec benchmarks: lines of text with Telnet
// commands and doubled 255 bytes mixed in, always the same for a given seed.
#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

struct TelnetStream {
  std::string bytes;
  std::size_t commandBytes = 0;  // bytes that belong to commands, doubled 255 included
  std::size_t commands = 0;
  std::size_t dataBytes = 0;  // what a decoder must hand on
};

// About `commandShare` of the bytes are commands: negotiations (WILL, WONT,
// DO, DONT with common options), two-byte commands (NOP, GA), terminal-type
// sub-negotiations and doubled 255; the rest is printable text in CR LF lines.
TelnetStream makeTelnetStream(std::size_t size, double commandShare, std::uint64_t seed = 1);

}  // namespace bench
