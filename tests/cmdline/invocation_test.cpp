#include "cmdline/invocation.h"

#include <gtest/gtest.h>

namespace {

using cmdline::Request;

struct RequestCase {
  const char* name;
  std::vector<std::string> parameters;
  Request request;
};

class RequestTable : public ::testing::TestWithParam<RequestCase> {};

TEST_P(RequestTable, HelpAndVersionOnlyAsTheOnlyParameter) {
  EXPECT_EQ(cmdline::requestOf(GetParam().parameters), GetParam().request);
}

// An empty list opens the window. A help or version word counts only if it is the whole list and
// is written in exactly this case, so a repeated -h and --HELP both fall through to Run, where
// they are reported as ignored or unknown parameters.
INSTANTIATE_TEST_SUITE_P(
    Requests, RequestTable,
    ::testing::Values(RequestCase{"none", {}, Request::Window},
                      RequestCase{"long_help", {"--help"}, Request::Help},
                      RequestCase{"short_help", {"-h"}, Request::Help},
                      RequestCase{"windows_help", {"/?"}, Request::Help},
                      RequestCase{"version", {"--version"}, Request::Version},
                      RequestCase{"help_after_an_action", {"pripoj", "-h"}, Request::Run},
                      RequestCase{"help_before_an_action", {"--help", "pripoj"}, Request::Run},
                      RequestCase{"help_twice", {"-h", "-h"}, Request::Run},
                      RequestCase{"version_with_a_field", {"--version", "host.a"}, Request::Run},
                      RequestCase{"help_as_a_value", {"host.-h"}, Request::Run},
                      RequestCase{"other_case", {"--HELP"}, Request::Run},
                      RequestCase{"action", {"pripoj"}, Request::Run}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IgnoredParameters, EachGetsOneLineInOrder) {
  const std::vector<std::string> lines =
      cmdline::ignoredParameterLines({"pripojit", "host.a", "restart", "x.ODPOJ", "--host",
                                      "10.0.0.1", "heslo.", "-h", "--version", "pripoj"});
  EXPECT_EQ(lines, (std::vector<std::string>{
                       R"(přeskočený parametr "pripojit" (není pripoj ani odpoj))",
                       R"(přeskočený parametr "restart" (není pripoj ani odpoj))",
                       R"(přeskočený parametr "--host" (není pripoj ani odpoj))",
                       R"(přeskočený parametr po "--host" (možná jeho hodnota: neukazuje se))",
                       R"(přeskočený parametr "-h" (nápověda jen jako jediný parametr))",
                       R"(přeskočený parametr "--version" (verze jen jako jediný parametr))",
                   }));
}

TEST(IgnoredParameters, AMistypedPasswordKeyKeepsItsValueOut) {
  const std::vector<std::string> lines = cmdline::ignoredParameterLines({"hselo.tajne-heslo"});
  // Guards the indexing below; an empty result would otherwise be read out of bounds.
  ASSERT_EQ(lines.size(), 1u);
  // The key is named so that the user can find the typo; what follows the dot is held back, since
  // hselo may stand for heslo.
  EXPECT_NE(lines[0].find("\"hselo\""), std::string::npos) << lines[0];
  EXPECT_EQ(lines[0].find("tajne"), std::string::npos) << lines[0];
}

struct PasswordCase {
  const char* name;
  std::vector<std::string> parameters;
  std::vector<std::string> lines;
};

class MistypedPassword : public ::testing::TestWithParam<PasswordCase> {};

// However the "." of heslo.PASSWORD was mistyped, no line shows the password
// or a part of it.
TEST_P(MistypedPassword, IsNamedByItsKeyAtMost) {
  const std::vector<std::string> lines = cmdline::ignoredParameterLines(GetParam().parameters);
  EXPECT_EQ(lines, GetParam().lines);
  for (const std::string& line : lines) {
    // The pieces catch a password that was split or shortened, such as my from my.secret. They are
    // searched for in the whole line, so a message worded with one of them would fail too.
    for (const char* part : {"secret", "my", "sec", "ret"}) {
      EXPECT_EQ(line.find(part), std::string::npos) << part << " in " << line;
    }
  }
}

// The key is known: what is wrong is the mark after it.
const std::string kByKey =
    R"(přeskočený parametr s klíčem "heslo": za klíčem patří "." (heslo.…; hodnota se neukazuje))";

INSTANTIATE_TEST_SUITE_P(
    Forms, MistypedPassword,
    ::testing::Values(
        PasswordCase{"equals", {"heslo=secret"}, {kByKey}},
        PasswordCase{"colon", {"heslo:secret"}, {kByKey}},
        PasswordCase{"long_switch", {"--heslo=secret"}, {kByKey}},
        PasswordCase{"slash_switch", {"/heslo:secret"}, {kByKey}},
        PasswordCase{
            "upper_case_with_a_dot_inside",
            {"HESLO=my.secret"},
            {R"(přeskočený parametr s klíčem "HESLO": za klíčem patří "." (heslo.…; hodnota se neukazuje))"}},
        PasswordCase{"no_key",
                     {"=my.secret"},
                     {R"(přeskočený parametr s neznámým klíčem "" (hodnota se neukazuje))"}},
        PasswordCase{"switch_then_its_value",
                     {"--heslo", "my.secret", "pripoj"},
                     {R"(přeskočený parametr "--heslo" (není pripoj ani odpoj))",
                      R"(přeskočený parametr po "--heslo" (možná jeho hodnota: neukazuje se))"}},
        PasswordCase{"short_switch_then_a_word",
                     {"-p", "secret"},
                     {R"(přeskočený parametr "-p" (není pripoj ani odpoj))",
                      R"(přeskočený parametr po "-p" (možná jeho hodnota: neukazuje se))"}}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IgnoredParameters, ControlCharactersAreNotWrittenOut) {
  const std::vector<std::string> lines =
      cmdline::ignoredParameterLines({"a\x1b[2J\nb\x7f", std::string("k\rey\0.v", 7)});
  EXPECT_EQ(lines,
            (std::vector<std::string>{
                R"(přeskočený parametr "a?[2J?b?" (není pripoj ani odpoj))",
                R"(přeskočený parametr s neznámým klíčem "k?ey?" (hodnota se neukazuje))"}));
}

// host:x and uziv=x are the known keys with the wrong mark; hsot:x is unknown.
TEST(IgnoredParameters, KnownKeysAreToldTheirDot) {
  EXPECT_EQ(cmdline::ignoredParameterLines({"host:10.0.0.1", "--uziv=admin", "hsot:10.0.0.1"}),
            (std::vector<std::string>{
                R"(přeskočený parametr s klíčem "host": za klíčem patří "." (host.…; hodnota se neukazuje))",
                R"(přeskočený parametr s klíčem "uziv": za klíčem patří "." (uziv.…; hodnota se neukazuje))",
                R"(přeskočený parametr s neznámým klíčem "hsot" (hodnota se neukazuje))"}));
}

TEST(IgnoredParameters, NoneWhenEveryParameterDoesSomething) {
  // A parameter counts as used if its key is a field, even with an empty value, or if its value is
  // an action, whatever the key: x.odpoj has an unknown key and still stops.
  EXPECT_TRUE(
      cmdline::ignoredParameterLines({"host.a", "uziv.", "HESLO.x", ".pripoj", "x.odpoj"}).empty());
}

}  // namespace

namespace {

// main() decides the run once: the steps and the lines it prints come with
// the request, and only an unattended run has any.
TEST(Invocation, StepsAndIgnoredLinesOnlyForAnUnattendedRun) {
  const cmdline::Invocation window = cmdline::invocationOf({});
  EXPECT_EQ(window.request, Request::Window);
  EXPECT_FALSE(window.unattended());
  EXPECT_TRUE(window.steps.empty());

  const cmdline::Invocation help = cmdline::invocationOf({"--help"});
  EXPECT_EQ(help.request, Request::Help);
  EXPECT_FALSE(help.unattended());
  EXPECT_TRUE(help.steps.empty() && help.ignoredLines.empty());

  const cmdline::Invocation run = cmdline::invocationOf({"host.a", "restart", "pripoj"});
  EXPECT_TRUE(run.unattended());
  EXPECT_TRUE(run.steps.empty());  // a typo beside an action asks for nothing
  EXPECT_EQ(run.ignoredLines, cmdline::ignoredParameterLines({"host.a", "restart", "pripoj"}));
  ASSERT_EQ(run.ignoredLines.size(), 1u);

  const cmdline::Invocation restart = cmdline::invocationOf({"HOST.a", "pripoj"});
  EXPECT_EQ(restart.steps, (std::vector<cmdline::Step>{{cmdline::Step::SetHost, "a"},
                                                       {cmdline::Step::Restart, {}}}));
  EXPECT_TRUE(restart.ignoredLines.empty());
}

// The router is sent the parameters' bytes; the lines show their text.
TEST(Invocation, StepsFromTheSentBytesLinesFromTheShownText) {
  const cmdline::Invocation run =
      cmdline::invocationOf({"heslo.\xe9", "x\xe9", "pripoj"}, {"heslo.é", "xé", "pripoj"});
  EXPECT_TRUE(run.steps.empty());
  ASSERT_EQ(run.ignoredLines.size(), 1u);
  EXPECT_NE(run.ignoredLines[0].find("\"xé\""), std::string::npos) << run.ignoredLines[0];
}

}  // namespace
