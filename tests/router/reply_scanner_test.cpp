#include "router/reply_scanner.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using router::Reply;

struct ScanCase {
  std::string piece;
  Reply reply;
};

class ScannerTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTable, Reacts) { EXPECT_EQ(router::scanReply(GetParam().piece), GetParam().reply); }

INSTANTIATE_TEST_SUITE_P(
    Pieces, ScannerTable,
    ::testing::Values(
        ScanCase{"router login: ", Reply::SendUserName}, ScanCase{"Login:", Reply::SendUserName},
        ScanCase{"LOGIN", Reply::SendUserName}, ScanCase{"Password: ", Reply::SendPassword},
        ScanCase{"PaSsWoRd", Reply::SendPassword},
        // login wins over password and prompt
        ScanCase{"login\r\nPassword:", Reply::SendUserName},
        ScanCase{"Last login: Mon Dec 21\r\n[router /]$ ", Reply::SendUserName},
        ScanCase{"Password: >", Reply::SendPassword}, ScanCase{"[router /]$ ", Reply::Prompt},
        ScanCase{"[router /]$ \x1b[6n", Reply::Prompt}, ScanCase{"Welcome > ", Reply::Prompt},
        ScanCase{"router# ", Reply::None}, ScanCase{"$ ]", Reply::None}, ScanCase{"", Reply::None},
        ScanCase{"log in", Reply::None}, ScanCase{"Killall dial\r\n", Reply::None},
        // only A..Z fold: a byte of another code page stays itself
        ScanCase{"\xC0login", Reply::SendUserName},
        ScanCase{std::string("lo\0gin", 6), Reply::None}));

// Pieces in the order they were read; what the last one gives.
struct SplitCase {
  const char* name;
  std::vector<std::string> pieces;
  Reply reply;
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitTable, KeywordsAcrossReadsCountOnce) {
  router::ReplyScanner scanner;
  Reply reply = Reply::None;
  for (const std::string& piece : GetParam().pieces) reply = scanner.scan(piece);
  EXPECT_EQ(reply, GetParam().reply);
}

INSTANTIATE_TEST_SUITE_P(
    Reads, SplitTable,
    ::testing::Values(
        SplitCase{"login", {"router log", "in: "}, Reply::SendUserName},
        SplitCase{"login_folded", {"LOG", "in"}, Reply::SendUserName},
        SplitCase{"password_at_its_last_byte", {"Passwor", "d"}, Reply::SendPassword},
        SplitCase{"password_at_its_first", {"\r\nP", "assword: "}, Reply::SendPassword},
        SplitCase{"prompt", {"[router /]", "$ "}, Reply::Prompt},
        SplitCase{"prompt_across_an_empty_read", {"[router /]", "", "$ "}, Reply::Prompt},
        SplitCase{"password_over_three_reads", {"Pass", "wo", "rd:"}, Reply::SendPassword},
        // Seen with the piece before: not again.
        SplitCase{"login_then_password", {"router login: ", "Password: "}, Reply::SendPassword},
        SplitCase{"prompt_once", {"[router /]$", " "}, Reply::None},
        SplitCase{"prompt_then_dollar", {"[router /]$", "$"}, Reply::None},
        SplitCase{"mark_once", {"R>", " "}, Reply::None},
        SplitCase{"prompts_each_side", {"]$ ]", "$ R>"}, Reply::Prompt},
        SplitCase{"no_keyword_across_a_line", {"log", "\r\nin"}, Reply::None},
        // The first match still decides, across the cut as within a piece.
        SplitCase{"login_wins_across_the_cut", {"pass", "word: lo", "gin"}, Reply::SendUserName}),
    [](const auto& test) { return std::string(test.param.name); });

// A new connection's text has nothing before it.
TEST(ReplyScanner, ResetForgetsTheTextBefore) {
  router::ReplyScanner scanner;
  scanner.scan("router log");
  scanner.reset();
  EXPECT_EQ(scanner.scan("in: "), Reply::None);
}

}  // namespace
