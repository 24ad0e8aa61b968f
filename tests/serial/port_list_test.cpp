// How the picker orders the ports and which one it shows first.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "serial/port_list.h"
#include "serial/port_names.h"
#include "tests/support/test_name.h"

namespace {

using Ports = std::vector<std::string>;

// Each case carries one port list through the two steps under test: `registered` is the unsorted
// input, `listed` the order expected after sorting, and `shown` the default expected from that
// sorted list, empty when there are no ports.
struct PickerCase {
  const char* what;
  Ports registered;
  Ports listed;
  std::string shown;
};

void PrintTo(const PickerCase& c, std::ostream* out) { *out << c.what; }

class PickerTest : public ::testing::TestWithParam<PickerCase> {};

TEST_P(PickerTest, ListsSortedAndShowsTheDefault) {
  // A copy, since the sort works in place and the parameter is const.
  Ports ports = GetParam().registered;
  serial::sortPortNames(ports);
  EXPECT_EQ(ports, GetParam().listed);
  // Takes the sorted list: without a COM1 the expected default is its first entry, so COM10 wins
  // over COM2 because '1' sorts before '2'. With CNCA0, com1, COM2 it is com1, though not first.
  EXPECT_EQ(serial::defaultPort(ports), GetParam().shown);
}

// Each label also becomes the test's name, so labels must give distinct names.
INSTANTIATE_TEST_SUITE_P(
    Ports, PickerTest,
    ::testing::Values(
        PickerCase{"only COM3 and COM4", {"COM4", "COM3"}, {"COM3", "COM4"}, "COM3"},
        PickerCase{
            "COM1 listed last", {"COM10", "COM2", "COM1"}, {"COM1", "COM10", "COM2"}, "COM1"},
        PickerCase{"as text, not as numbers",
                   {"COM2", "COM10", "COM3"},
                   {"COM10", "COM2", "COM3"},
                   "COM10"},
        PickerCase{
            "case does not order", {"com2", "COM10", "Com3"}, {"COM10", "com2", "Com3"}, "COM10"},
        PickerCase{"COM1 found whatever its case", {"COM2", "com1"}, {"com1", "COM2"}, "com1"},
        PickerCase{"COM1 in any case, not first",
                   {"COM2", "com1", "CNCA0"},
                   {"CNCA0", "com1", "COM2"},
                   "com1"},
        PickerCase{"no COM1 but COM11", {"COM11", "COM12"}, {"COM11", "COM12"}, "COM11"},
        PickerCase{"Linux names",
                   {"ttyUSB0", "ttyS10", "ttyACM0", "ttyS2"},
                   {"ttyACM0", "ttyS10", "ttyS2", "ttyUSB0"},
                   "ttyACM0"},
        PickerCase{"none", {}, {}, ""}),
    [](const auto& test) { return testing_support::testName(test.param.what); });

// A comparison that only ignored case would call these three equal and let the input order show
// through; two different input orders must end up the same, whichever spelling comes first.
TEST(PortNamesTest, NamesEqualButForCaseKeepAFixedOrder) {
  Ports one{"COM1", "com1", "Com1"}, other{"com1", "Com1", "COM1"};
  serial::sortPortNames(one);
  serial::sortPortNames(other);
  EXPECT_EQ(one, other);
}

}  // namespace
