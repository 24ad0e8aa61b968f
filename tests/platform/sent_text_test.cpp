// The one rule for the bytes typed text and Windows' parameters are sent as:
// the system's code page on Windows (the cases for 1250 and 1252, the Czech
// and the Western one; Wine takes it from the locale), UTF-8 elsewhere.
#include "platform/sent_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>

using namespace std::string_literals;

namespace platform {
namespace {

struct RuleCase {
  const char* what;
  std::u16string text;
  // The bytes under each encoding; none: the rule cannot carry the text.
  std::map<std::string, std::optional<std::string>> bytes;
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.what; }

class SentText : public testing::TestWithParam<RuleCase> {};

TEST_P(SentText, IsTheEncodingsBytesOrNothing) {
  const RuleCase& c = GetParam();
  const auto expected = c.bytes.find(sentBytesEncoding());
  if (expected == c.bytes.end()) GTEST_SKIP() << "no case for " << sentBytesEncoding();
  EXPECT_EQ(sentBytesOf(c.text), expected->second);
}

const std::string kUtf8 = "UTF-8", k1250 = "kódová stránka 1250", k1252 = "kódová stránka 1252";

INSTANTIATE_TEST_SUITE_P(
    Texts, SentText,
    testing::Values(
        RuleCase{"ascii",
                 u"admin 42!",
                 {{kUtf8, "admin 42!"}, {k1250, "admin 42!"}, {k1252, "admin 42!"}}},
        RuleCase{"empty", u"", {{kUtf8, ""}, {k1250, ""}, {k1252, ""}}},
        // Best fit would make "ř" an "r" under 1252: the router would be sent another password.
        RuleCase{"czech",
                 u"příliš€",
                 {{kUtf8, "p\xc5\x99\xc3\xadli\xc5\xa1\xe2\x82\xac"},
                  {k1250, "p\xf8\xedli\x9a\x80"},
                  {k1252, std::nullopt}}},
        RuleCase{"western",
                 u"café ÿ",
                 {{kUtf8, "caf\xc3\xa9 \xc3\xbf"}, {k1250, std::nullopt}, {k1252, "caf\xe9 \xff"}}},
        RuleCase{"cyrillic",
                 u"heslo.жук",
                 {{kUtf8, "heslo.\xd0\xb6\xd1\x83\xd0\xba"},
                  {k1250, std::nullopt},
                  {k1252, std::nullopt}}},
        RuleCase{"beyond_the_plane",
                 u"a\U0001F600b",
                 {{kUtf8,
                   "a\xf0\x9f\x98\x80"
                   "b"},
                  {k1250, std::nullopt},
                  {k1252, std::nullopt}}},
        RuleCase{"lone_high_surrogate",
                 u"a"s + char16_t(0xd83d) + u"b",
                 {{kUtf8, std::nullopt}, {k1250, std::nullopt}, {k1252, std::nullopt}}},
        RuleCase{"lone_low_surrogate",
                 u"a"s + char16_t(0xde00),
                 {{kUtf8, std::nullopt}, {k1250, std::nullopt}, {k1252, std::nullopt}}}),
    [](const testing::TestParamInfo<RuleCase>& test) { return std::string(test.param.what); });

TEST(SentTextEncoding, IsNamed) {
  const std::string name = sentBytesEncoding();
  EXPECT_TRUE(name == "UTF-8" || name.starts_with("kódová stránka ")) << name;
}

// A run under a locale whose code page is known says which it expects (its
// number: the name is Czech, and the environment of a Windows program is in
// its code page).
TEST(SentTextEncoding, IsTheOneTheRunExpects) {
  const char* expected = std::getenv("OSTREL_EXPECTED_CODE_PAGE");
  if (expected == nullptr) GTEST_SKIP() << "the run expects none";
  EXPECT_EQ(sentBytesEncoding(), "kódová stránka "s + expected);
}

}  // namespace
}  // namespace platform
