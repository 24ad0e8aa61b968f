/*
 * Checks how one command-line parameter is cut into a key and a value, and how a whole parameter
 * list becomes an ordered list of steps. Two tables drive it: rows of the first go through
 * splitParam, rows of the second through planSteps. The rows share no state, so a new rule is
 * covered by adding a row.
 */
#include "cmdline/split_param.h"

#include <gtest/gtest.h>

namespace {

using cmdline::Step;

struct SplitCase {
  std::string parameter;
  std::string key;
  std::string value;
};

class SplitTable : public ::testing::TestWithParam<SplitCase> {};

// Later dots belong to the value: "heslo.a.b.c" gives "heslo" and "a.b.c". Without a dot the whole
// text is the value, so "pripoj" has an empty key, as ".odpoj" has. Case stays as typed.
TEST_P(SplitTable, SplitsAtTheFirstDot) {
  const cmdline::Param param = cmdline::splitParam(GetParam().parameter);
  EXPECT_EQ(param.key, GetParam().key);
  EXPECT_EQ(param.value, GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Parameters, SplitTable,
                         ::testing::Values(SplitCase{"host.10.0.0.138", "host", "10.0.0.138"},
                                           SplitCase{"pripoj", "", "pripoj"},
                                           SplitCase{"host.", "host", ""},
                                           SplitCase{".odpoj", "", "odpoj"}, SplitCase{"", "", ""},
                                           SplitCase{"HOST.Router.Lan", "HOST", "Router.Lan"},
                                           SplitCase{"heslo.a.b.c", "heslo", "a.b.c"},
                                           SplitCase{".", "", ""}));

struct PlanCase {
  // Becomes the end of the test's name, so it must be unique in the table and hold only letters,
  // digits and underscores.
  const char* name;
  std::vector<std::string> parameters;
  std::vector<Step> steps;
};

class PlanTable : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTable, WalksTheParametersInOrder) {
  EXPECT_EQ(cmdline::planSteps(GetParam().parameters), GetParam().steps);
}

// One parameter can give two steps, the field first: "host.pripoj" sets the host, then restarts.
// One unrecognised parameter empties the whole plan wherever it stands, even when the others only
// set fields: "host.a", "uziv.b", "heslo=x" gives no steps.
INSTANTIATE_TEST_SUITE_P(
    Walks, PlanTable,
    ::testing::Values(
        PlanCase{"full_restart",
                 {"host.10.0.0.138", "uziv.root", "heslo.t.a.jne", "pripoj"},
                 {{Step::SetHost, "10.0.0.138"},
                  {Step::SetUserName, "root"},
                  {Step::SetPassword, "t.a.jne"},
                  {Step::Restart, ""}}},
        PlanCase{"action_alone", {"pripoj"}, {{Step::Restart, ""}}},
        PlanCase{"unknown_key_folded_value", {"x.ODPOJ"}, {{Step::Stop, ""}}},
        PlanCase{
            "key_folded_value_keeps_case", {"HOST.Router.Lan"}, {{Step::SetHost, "Router.Lan"}}},
        PlanCase{"empty_value_is_a_value", {"host."}, {{Step::SetHost, ""}}},
        PlanCase{"field_and_action_at_once",
                 {"host.pripoj"},
                 {{Step::SetHost, "pripoj"}, {Step::Restart, ""}}},
        PlanCase{"field_only", {"host.10.0.0.1"}, {{Step::SetHost, "10.0.0.1"}}},
        PlanCase{"action_before_field_runs_first",
                 {"odpoj", "uziv.Admin", "UZIV.Second"},
                 {{Step::Stop, ""}, {Step::SetUserName, "Admin"}, {Step::SetUserName, "Second"}}},
        PlanCase{"ignored", {"foo.bar", "restart", "hostx.1", "--verbose"}, {}},
        // A typo beside an action would act on the stored router.
        PlanCase{"action_beside_a_switch", {"--host", "10.0.0.2", "pripoj"}, {}},
        PlanCase{"action_beside_a_mistyped_key", {"hsot.10.0.0.2", "pripoj"}, {}},
        PlanCase{"action_before_a_typo", {"host.10.0.0.2", "odpoj", "pripojit"}, {}},
        PlanCase{"action_beside_help", {"pripoj", "-h"}, {}},
        PlanCase{"fields_beside_a_typo", {"host.a", "uziv.b", "heslo=x"}, {}},
        PlanCase{"two_actions",
                 {"pripoj", "host.b", "Odpoj"},
                 {{Step::Restart, ""}, {Step::SetHost, "b"}, {Step::Stop, ""}}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
