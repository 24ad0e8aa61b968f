#include "serial/port_list.h"

#include <algorithm>

#include "serial/port_names.h"

namespace serial {
namespace {

unsigned char foldCase(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

int compareIgnoringCase(const std::string& a, const std::string& b) {
  const std::size_t common = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < common; ++i) {
    const unsigned char x = foldCase(a[i]);
    const unsigned char y = foldCase(b[i]);
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

}  // namespace

void sortPortNames(std::vector<std::string>& ports) {
  std::sort(ports.begin(), ports.end(), [](const std::string& a, const std::string& b) {
    const int byText = compareIgnoringCase(a, b);
    return byText != 0 ? byText < 0 : a < b;
  });
}

std::string defaultPort(const std::vector<std::string>& ports) {
  // Port names are not case sensitive on Windows; show the entry as listed.
  for (const std::string& port : ports)
    if (compareIgnoringCase(port, "COM1") == 0) return port;
  return ports.empty() ? std::string() : ports.front();
}

}  // namespace serial
