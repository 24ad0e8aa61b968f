/*
 * Passes texts with different line breaks through standardErrorLines and compares the whole
 * result, names and breaks included.
 */
#include "cmdline/standard_error.h"

#include <gtest/gtest.h>

namespace {

struct TextCase {
  // Becomes part of the test's name, so it has to be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::string text;
  std::string lines;
};

class StandardErrorLines : public ::testing::TestWithParam<TextCase> {};

TEST_P(StandardErrorLines, StartEveryLineWithTheProgramsName) {
  EXPECT_EQ(cmdline::standardErrorLines(GetParam().text), GetParam().lines);
}

// CR LF is one break but LF CR is two, so "a\n\rb" gives an empty line between a and b. An empty
// line has no blank after the colon.
INSTANTIATE_TEST_SUITE_P(
    Texts, StandardErrorLines,
    ::testing::Values(
        TextCase{"one_line", "Router ukončil spojení.", "Ostrel_CDMA: Router ukončil spojení.\n"},
        TextCase{"final_break_adds_no_line", "a\n", "Ostrel_CDMA: a\n"},
        TextCase{"crlf", "Vypršel čas spojení\r\nProvedte kontrolu parametru",
                 "Ostrel_CDMA: Vypršel čas spojení\nOstrel_CDMA: Provedte kontrolu parametru\n"},
        TextCase{"cr_alone", "a\rb", "Ostrel_CDMA: a\nOstrel_CDMA: b\n"},
        TextCase{"lf_cr_is_two_breaks", "a\n\rb", "Ostrel_CDMA: a\nOstrel_CDMA:\nOstrel_CDMA: b\n"},
        TextCase{"empty_lines_keep_the_name", "Usage: x\n\n  y\n",
                 "Ostrel_CDMA: Usage: x\nOstrel_CDMA:\nOstrel_CDMA:   y\n"},
        TextCase{"empty_text", "", "Ostrel_CDMA:\n"},
        TextCase{"break_alone", "\n", "Ostrel_CDMA:\n"}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
