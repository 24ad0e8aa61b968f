#include "cmdline/failure_detail.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
  const char* name;
  std::string line;
  std::string password;
  std::string detail;
};

class RouterLineDetail : public ::testing::TestWithParam<LineCase> {};

TEST_P(RouterLineDetail, QuotesTheLineOnOneLineWithoutThePassword) {
  EXPECT_EQ(cmdline::routerLineDetail("router.lan", GetParam().line, GetParam().password),
            GetParam().detail);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, RouterLineDetail,
    ::testing::Values(LineCase{"nothing", "", "secret", "Ostrel_CDMA: router.lan sent no text"},
                      LineCase{"prompt", "router# ", "secret",
                               "Ostrel_CDMA: router.lan sent last: \"router# \""},
                      LineCase{"control_bytes", "[router /]$ \x1b[6n\x7f", "secret",
                               "Ostrel_CDMA: router.lan sent last: \"[router /]$ \\x1b[6n\\x7f\""},
                      LineCase{"password_twice", "secretsecret: no secret", "secret",
                               "Ostrel_CDMA: router.lan sent last: \"******: no ***\""},
                      LineCase{"empty_password", "Login incorrect", "",
                               "Ostrel_CDMA: router.lan sent last: \"Login incorrect\""},
                      LineCase{"other_code_page",
                               "P\xf8ihl\xe1\xb9"
                               "en\xed",
                               "secret",
                               "Ostrel_CDMA: router.lan sent last: \"P\xf8ihl\xe1\xb9"
                               "en\xed\""}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(ConnectionFailureDetail, NamesTheHostAndTheReason) {
  EXPECT_EQ(cmdline::connectionFailureDetail("10.0.0.139", "Connection refused"),
            "Ostrel_CDMA: 10.0.0.139: Connection refused");
  // A host given on the command line stays on one line.
  EXPECT_EQ(cmdline::connectionFailureDetail("a\nb", "Host not found"),
            "Ostrel_CDMA: a\\x0ab: Host not found");
}

}  // namespace
