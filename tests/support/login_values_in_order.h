#pragma once
// The three values a login is written as, in their order: "Host" and
// "Jmeno" as text, then "Heslo" as bytes. Takes what a writer was given or
// what a file holds: (name, StoredValue) pairs or values with .name and .value.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "settings/settings_values.h"

namespace settings::testing_support {

template <class Named>
const std::string& nameOf(const Named& v) {
  return v.name;
}
template <class Named>
const StoredValue& valueOf(const Named& v) {
  return v.value;
}
inline const std::string& nameOf(const std::pair<std::string, StoredValue>& v) { return v.first; }
inline const StoredValue& valueOf(const std::pair<std::string, StoredValue>& v) { return v.second; }

// `heslo` checks the password's stored bytes.
template <class Values>
void expectLoginValuesInOrder(const Values& values, std::string_view host, std::string_view user,
                              const ::testing::Matcher<const std::string&>& heslo) {
  ASSERT_EQ(values.size(), 3u);
  const struct {
    const char* name;
    ValueType type;
    ::testing::Matcher<const std::string&> data;
  } expected[] = {{"Host", ValueType::String, ::testing::Eq(std::string(host))},
                  {"Jmeno", ValueType::String, ::testing::Eq(std::string(user))},
                  {"Heslo", ValueType::Binary, heslo}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].name);
    EXPECT_EQ(nameOf(values[i]), expected[i].name);
    EXPECT_EQ(valueOf(values[i]).type, expected[i].type);
    EXPECT_THAT(valueOf(values[i]).data, expected[i].data);
  }
}

}  // namespace settings::testing_support
