#pragma once
// Ordering of port names as the picker lists them.
#include <string>
#include <vector>

namespace serial {

// Sorts as text without regard to the case of A to Z ("COM10" before "COM2");
// names equal but for case keep a fixed order.
void sortPortNames(std::vector<std::string>& ports);

}  // namespace serial
