#include "cmdline/failure_detail.h"

#include <gtest/gtest.h>

#include <vector>

#include "router/last_line.h"

namespace {

struct LineCase {
  const char* name;
  std::vector<std::string> pieces;  // as the router's reads gave them
  std::string password;
  std::string quoted;  // between the quotes of the detail line
};

// Uses a fresh LastLine for each call, so no case sees another's text. The password is handed over
// only when the detail is made; feed takes the bytes without knowing what is secret in them.
std::string detailOf(const std::vector<std::string>& pieces, const std::string& password) {
  router::LastLine line;
  for (const std::string& piece : pieces) line.feed(piece);
  return cmdline::routerLineDetail("router.lan", line, password);
}

std::string sentLast(const std::string& quoted) {
  return "router.lan naposledy poslal: \"" + quoted + "\"";
}

class RouterLineDetail : public ::testing::TestWithParam<LineCase> {};

TEST_P(RouterLineDetail, QuotesTheLineOnOneLineWithoutThePassword) {
  // Overlapping matches merge: in aaab the password aa fits at 0 and at 1, giving ***b, where a
  // plain replacement would leave ***ab. An empty password masks nothing. An unfinished line
  // ending in pass hides it as the start of password, but a finished "Login incorrect" keeps its t
  // although tajne begins with one.
  EXPECT_EQ(detailOf(GetParam().pieces, GetParam().password), sentLast(GetParam().quoted));
}

// However the reads cut the line, the detail is the same.
TEST_P(RouterLineDetail, QuotesTheSameLineFromOneByteAtATime) {
  // Single bytes put a feed boundary inside the password, between \r and \n and within UTF-8
  // characters, so whatever depends on seeing these whole would fail here.
  std::vector<std::string> bytes;
  for (const std::string& piece : GetParam().pieces) {
    for (const char c : piece) bytes.emplace_back(1, c);
  }
  EXPECT_EQ(detailOf(bytes, GetParam().password), sentLast(GetParam().quoted));
}

const std::string kSecret = "password";
// Longer than what the line holds in front of its cut.
const std::string kLongSecret = [] {
  // Grows in steps of ten to at least kMaxHeld - 200 bytes. With the 250 letters that follow it in
  // its case, the line exceeds kMaxHeld by 50 or more, so the password's start is no longer held
  // when the detail is made.
  std::string text;
  while (text.size() < router::LastLine::kMaxHeld - 200) text += "0123456789";
  return text;
}();
// A finished line that holds the password, sent before a longer one, to show that the quote comes
// from the later line and is masked there too.
const std::string kNotFound = "-sh: " + kSecret + ": not found";

// In password_through_the_cut, the last 256 raw bytes would be ssword and 250 y, a remainder that
// no longer matches the password. Masking first gives xxx, *** and 250 y, again 256. The byte 9b
// is escaped alone or after c2, where it is a control character, but kept after c5, where it is
// part of a letter. Some literals are split after a hex escape because a following e would be read
// as another hex digit.
INSTANTIATE_TEST_SUITE_P(
    Lines, RouterLineDetail,
    ::testing::Values(
        LineCase{"prompt", {"router# "}, "secret", "router# "},
        LineCase{
            "control_bytes", {"[router /]$ \x1b[6n\x7f"}, "secret", "[router /]$ \\x1b[6n\\x7f"},
        LineCase{"password_twice", {"secretsecret: no secret"}, "secret", "***: no ***"},
        LineCase{"overlapping_occurrences", {"aaab"}, "aa", "***b"},
        LineCase{"empty_password", {"Login incorrect"}, "", "Login incorrect"},
        LineCase{"other_code_page",
                 {"P\xf8ihl\xe1\xb9"
                  "en\xed"},
                 "secret",
                 "P\xf8ihl\xe1\xb9"
                 "en\xed"},
        // The password's tail lay past the cut: masked before the cut.
        LineCase{"password_through_the_cut",
                 {std::string(300, 'x') + kSecret, std::string(250, 'y')},
                 kSecret,
                 "xxx***" + std::string(250, 'y')},
        LineCase{"password_through_the_cut_in_a_later_line",
                 {kNotFound + "\r\n", std::string(400, 'x') + kSecret + std::string(252, 'y')},
                 kSecret,
                 "x***" + std::string(252, 'y')},
        LineCase{"password_longer_than_the_line_holds",
                 {kLongSecret, std::string(250, 'y')},
                 kLongSecret,
                 "***" + std::string(250, 'y')},
        LineCase{"password_echo_not_finished", {"\r\nPassword: pass"}, kSecret, "Password: ***"},
        // Parts are masked only where the line was cut: a finished line or
        // an unbroken start stays as the router sent it.
        LineCase{"finished_line_ending_as_the_password_begins",
                 {"Login incorrect\r\n", "\r\n"},
                 "tajne",
                 "Login incorrect"},
        LineCase{
            "unbroken_start_as_the_password_ends", {"ne: not found"}, "tajne", "ne: not found"},
        LineCase{"c1_control_in_utf8",
                 {"[router /]$ \xc2\x9b", "6n"},
                 "secret",
                 "[router /]$ \\xc2\\x9b6n"},
        LineCase{"lone_c1_control", {"a\x9b", "b\x85"}, "secret", "a\\x9bb\\x85"},
        LineCase{"utf8_letters_and_no_break_space",
                 {"\xc5\x9b\xc2\xa0\xe2\x82\xac \xf0\x9f\x98\x80"},
                 "secret",
                 "\xc5\x9b\xc2\xa0\xe2\x82\xac \xf0\x9f\x98\x80"},
        // A line longer than the cut keeps its end, where the prompt is.
        LineCase{"long_line_in_pieces",
                 {std::string(200, 'x'), std::string(100, 'x') + "router# "},
                 "secret",
                 std::string(router::LastLine::kMaxKept - 8, 'x') + "router# "},
        LineCase{"line_longer_than_held_in_one_piece",
                 {"a" + std::string(5000, 'x') + "router# "},
                 "secret",
                 std::string(router::LastLine::kMaxKept - 8, 'x') + "router# "},
        LineCase{"line_longer_than_held_in_pieces",
                 {"a" + std::string(700, 'x'), std::string(700, 'x') + "router# "},
                 "secret",
                 std::string(router::LastLine::kMaxKept - 8, 'x') + "router# "}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(RouterLineDetail, SaysWhenTheRouterSentNoText) {
  EXPECT_EQ(detailOf({}, "secret"), "router.lan neposlal žádný text");
  EXPECT_EQ(detailOf({"\r\n  \t\r\n"}, "secret"), "router.lan neposlal žádný text");
}

// The host is escaped like the router's text: the line feed in a\nb becomes the four characters
// \x0a, and the detail stays a single line.
TEST(ConnectionFailureDetail, NamesTheHostAndTheReason) {
  EXPECT_EQ(cmdline::connectionFailureDetail("10.0.0.139", "Connection refused"),
            "10.0.0.139: Connection refused");
  // A host given on the command line stays on one line.
  EXPECT_EQ(cmdline::connectionFailureDetail("a\nb", "Host not found"), "a\\x0ab: Host not found");
}

}  // namespace
