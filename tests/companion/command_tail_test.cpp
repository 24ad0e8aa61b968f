#include <gtest/gtest.h>

#include "companion/command_tail.h"

namespace {

struct TailCase {
  const wchar_t* commandLine;
  const wchar_t* tail;
};

class CommandTail : public testing::TestWithParam<TailCase> {};

TEST_P(CommandTail, IsWhatFollowsTheProgramsName) {
  EXPECT_EQ(companion::commandTail(GetParam().commandLine), GetParam().tail);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommandTail,
    testing::Values(
        TailCase{L"Ostrel_CDMA pripoj", L"pripoj"}, TailCase{L"Ostrel_CDMA", L""},
        TailCase{L"Ostrel_CDMA   \t  ", L""},
        TailCase{L"\"C:\\Program Files\\Ostrel CDMA\\Ostrel_CDMA.com\" host.10.0.0.138 pripoj",
                 L"host.10.0.0.138 pripoj"},
        // A quote inside the name, as cmd may pass a path typed in pieces.
        TailCase{L"C:\\\"Program Files\"\\Ostrel_CDMA.com odpoj", L"odpoj"},
        // The parameters as typed: quotes, inner blanks and backslashes kept.
        TailCase{L"Ostrel_CDMA \"heslo.a b\\\"c\"  uziv.x\\\\ pripoj",
                 L"\"heslo.a b\\\"c\"  uziv.x\\\\ pripoj"},
        TailCase{L"Ostrel_CDMA\tpripoj", L"pripoj"}, TailCase{L"", L""}));

struct BesideCase {
  const wchar_t* companion;
  const wchar_t* program;
};

class ProgramBeside : public testing::TestWithParam<BesideCase> {};

TEST_P(ProgramBeside, IsTheExecutableOfTheSameName) {
  EXPECT_EQ(companion::programBeside(GetParam().companion), GetParam().program);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramBeside,
    testing::Values(BesideCase{L"C:\\Program Files\\Ostrel CDMA\\Ostrel_CDMA.com",
                               L"C:\\Program Files\\Ostrel CDMA\\Ostrel_CDMA.exe"},
                    // A dot in a folder's name is not the extension.
                    BesideCase{L"C:\\v1.2\\Ostrel_CDMA", L"C:\\v1.2\\Ostrel_CDMA.exe"},
                    BesideCase{L"Z:/tmp/a.b/Ostrel_CDMA.COM", L"Z:/tmp/a.b/Ostrel_CDMA.exe"},
                    BesideCase{L"Ostrel_CDMA.com", L"Ostrel_CDMA.exe"}));

}  // namespace
