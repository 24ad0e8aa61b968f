#pragma once
// The round trip of a login store, for the test of each store: a login
// stored over an older one is loaded back whole. Cases are named by `what`.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "settings/settings.h"
#include "tests/settings/load_outcome.h"

namespace settings::testing_support {

struct RoundTripCase {
  const char* what;
  Login login;
};

inline void PrintTo(const RoundTripCase& c, std::ostream* os) { *os << c.what; }

inline std::string roundTripCaseName(const ::testing::TestParamInfo<RoundTripCase>& test) {
  return test.param.what;
}

// `Store` is the test's fixture for one store.
template <class Store>
class LoginRoundTrip : public Store, public ::testing::WithParamInterface<RoundTripCase> {
 protected:
  // store(const Login&) and load() are the store's own functions.
  template <class StoreLogin, class LoadLogin>
  void expectLoadGivesBackWhatWasStored(StoreLogin&& store, LoadLogin&& load) {
    const Login& login = this->GetParam().login;
    store(Login{"old host", "old user", "old password"});
    store(login);
    const LoadOutcome loaded = outcomeOf(load);
    EXPECT_EQ(loaded.error, "");
    EXPECT_EQ(loaded.host, login.host);
    EXPECT_EQ(loaded.user, login.user);
    EXPECT_EQ(loaded.password, login.password);
  }
};

}  // namespace settings::testing_support
