#include "telnet_stream.h"

#include <random>

namespace bench {

namespace {

constexpr char kIac = static_cast<char>(255);

// Mean bytes of one command as drawn below: (3 + 2 + 6 + 2) / 4.
constexpr double kMeanCommandBytes = 3.25;

void appendCommand(std::string& out, std::mt19937_64& random, TelnetStream& stream) {
  static constexpr unsigned char kVerbs[] = {251, 252, 253, 254};
  static constexpr unsigned char kOptions[] = {1, 3, 24, 25, 31, 32, 34, 39};
  const std::size_t before = out.size();
  switch (random() % 4) {
    case 0:  // negotiation
      out += kIac;
      out += static_cast<char>(kVerbs[random() % 4]);
      out += static_cast<char>(kOptions[random() % 8]);
      break;
    case 1:  // NOP or GA
      out += kIac;
      out += static_cast<char>(random() % 2 ? 241 : 249);
      break;
    case 2:  // IAC SB TERMINAL-TYPE SEND IAC SE
      out.append({kIac, static_cast<char>(250), 24, 1, kIac, static_cast<char>(240)});
      break;
    default:  // a data byte 255, doubled
      out += kIac;
      out += kIac;
      ++stream.dataBytes;
      break;
  }
  stream.commandBytes += out.size() - before;
  ++stream.commands;
}

}  // namespace

TelnetStream makeTelnetStream(std::size_t size, double commandShare, std::uint64_t seed) {
  TelnetStream stream;
  std::string& out = stream.bytes;
  out.reserve(size + 16);
  std::mt19937_64 random(seed);
  // Text runs between commands are drawn around the mean that gives the share.
  const double meanRun = kMeanCommandBytes * (1.0 - commandShare) / commandShare;
  std::uniform_int_distribution<std::size_t> runLength(1, static_cast<std::size_t>(2 * meanRun));
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789 ./-:[]$";
  std::size_t column = 0;
  while (out.size() < size) {
    for (std::size_t n = runLength(random); n > 0 && out.size() < size; --n) {
      if (column >= 20 + random() % 60) {
        out += "\r\n";
        column = 0;
        stream.dataBytes += 2;
      } else {
        out += kLetters[random() % (sizeof kLetters - 1)];
        ++column;
        ++stream.dataBytes;
      }
    }
    // The longest command is 6 bytes; none is cut at the end of the stream.
    if (size - out.size() >= 6) {
      appendCommand(out, random, stream);
    } else {
      stream.dataBytes += size - out.size();
      out.append(size - out.size(), '.');
    }
  }
  return stream;
}

}  // namespace bench
