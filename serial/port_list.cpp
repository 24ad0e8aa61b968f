#include "serial/port_list.h"

#include <algorithm>
#include <compare>

#include "platform/ascii_fold.h"
#include "serial/port_names.h"

namespace serial {
namespace {

// Ordered as bytes, so a name with bytes past ASCII sorts after plain ones.
unsigned char foldCase(char c) { return static_cast<unsigned char>(platform::foldAsciiLetter(c)); }

std::strong_ordering compareIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare_three_way(
      a.begin(), a.end(), b.begin(), b.end(),
      [](char x, char y) { return foldCase(x) <=> foldCase(y); });
}

}  // namespace

void sortPortNames(std::vector<std::string>& ports) {
  std::sort(ports.begin(), ports.end(), [](const std::string& a, const std::string& b) {
    const std::strong_ordering byText = compareIgnoringCase(a, b);
    // "com3" and "COM3" tie as text; plain byte order then puts "COM3" first, whatever order they
    // came in.
    return byText != 0 ? byText < 0 : a < b;
  });
}

std::string defaultPort(const std::vector<std::string>& ports) {
  // Port names are not case sensitive on Windows; show the entry as listed.
  for (const std::string& port : ports)
    if (compareIgnoringCase(port, "COM1") == 0) return port;
  // front() on an empty list would be undefined.
  return ports.empty() ? std::string() : ports.front();
}

}  // namespace serial
