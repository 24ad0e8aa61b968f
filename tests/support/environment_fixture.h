/*
 * Changes process-wide variables through set(), which keeps the earlier values in saved_ for
 * TearDown() to restore. A derived fixture that overrides TearDown() must call this one.
 */
#pragma once
// Sets environment variables for one test and puts the old values back.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <map>
#include <optional>
#include <string>

class EnvironmentFixture : public ::testing::Test {
 protected:
  void set(const char* name, const char* value) {
    // Only the first change is recorded, so setting a name twice still restores the value from
    // before both.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};
