// The user-scope data-protection service, as the stored password uses it.
#include <gtest/gtest.h>

#include "settings/password_protection.h"
#include "settings/settings.h"

using namespace std::string_literals;

namespace settings {
namespace {

TEST(WindowsPasswordProtection, RoundTrips) {
  for (const std::string& password :
       {""s, "admin"s, "\xff"s, "P\xf8\xedli\x9a"s, "a\0b\n="s, std::string(1000, 'x')}) {
    EXPECT_EQ(unprotectPassword(protectPassword(password)), password);
  }
}

TEST(WindowsPasswordProtection, BytesHoldNoTraceOfThePassword) {
  const std::string password = "SecretPassword123";
  const std::string bytes = protectPassword(password);
  EXPECT_EQ(bytes.find(password), std::string::npos);
  EXPECT_EQ(bytes.find("Secret"), std::string::npos);
}

TEST(WindowsPasswordProtection, ChangedOrCutBytesAreRefused) {
  const std::string bytes = protectPassword("password");
  std::vector<std::string> bad{""s, bytes.substr(0, 1), bytes.substr(0, bytes.size() / 2),
                               bytes.substr(0, bytes.size() - 1)};
  // The blob ends with the sealed password and its signature; Wine's service
  // does not check every header field, so the flips go there.
  ASSERT_GT(bytes.size(), 25u);
  for (std::size_t at : {bytes.size() - 25, bytes.size() - 1}) {
    std::string changed = bytes;
    changed[at] = static_cast<char>(changed[at] ^ 0x01);
    bad.push_back(changed);
  }
  for (const std::string& b : bad) {
    SCOPED_TRACE(b.size());
    EXPECT_THROW(unprotectPassword(b), SettingsError);
  }
}

}  // namespace
}  // namespace settings
