/*
 * Checks the Czech sentence made for each listed connection failure, and how a failed look-up's
 * text is sorted into an unknown name or any other look-up failure.
 */
#include "router/connection_failure.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using router::ConnectionFailure;

struct LineCase {
  ConnectionFailure failure;
  // The system's own words for the failure; each case gives them, also where the expected line
  // leaves them out.
  std::string detail;
  std::string line;
};

class ConnectionFailureLines : public ::testing::TestWithParam<LineCase> {};

TEST_P(ConnectionFailureLines, SayWhichFailureItWasInCzech) {
  EXPECT_EQ(router::connectionFailureLine(GetParam().failure, GetParam().detail), GetParam().line);
}

// Only LookupFailed and Other repeat the detail, in brackets; the other lines are fixed text, so
// port 23 and the 10 s stand here literally and must change along with the wording.
INSTANTIATE_TEST_SUITE_P(
    Failures, ConnectionFailureLines,
    ::testing::Values(
        LineCase{ConnectionFailure::NoAddress, "No address", "Adresa routeru není vyplněna."},
        LineCase{ConnectionFailure::Refused, "Connection refused",
                 "Router spojení odmítl: na portu 23 nic nenaslouchá."},
        LineCase{ConnectionFailure::NameNotFound, "Host not found", "Název routeru nebyl nalezen."},
        LineCase{ConnectionFailure::LookupFailed, "Temporary failure in name resolution",
                 "Název routeru se nepodařilo vyhledat (Temporary failure in name resolution)."},
        LineCase{ConnectionFailure::LookupTimedOut, "Host lookup timed out",
                 "Název routeru se nepodařilo vyhledat do 10 s."},
        LineCase{ConnectionFailure::NoAnswer, "Connection timed out",
                 "Router neodpověděl do 10 s."},
        LineCase{ConnectionFailure::AlreadyConnected, "Already connected",
                 "Spojení s routerem už je navázáno."},
        LineCase{ConnectionFailure::Other, "Network unreachable",
                 "Spojení se nepodařilo (Network unreachable)."}));

// The text alone decides: "Host not found" gives NameNotFound, while the temporary failure gives
// LookupFailed, whose line above quotes it.
TEST(ConnectionFailure, LookupTellsAnUnknownNameFromOtherFailures) {
  EXPECT_EQ(router::lookupFailure("Host not found"), ConnectionFailure::NameNotFound);
  EXPECT_EQ(router::lookupFailure("Temporary failure in name resolution"),
            ConnectionFailure::LookupFailed);
}

}  // namespace
