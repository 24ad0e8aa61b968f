#include "router/reply_scanner.h"

#include <gtest/gtest.h>

namespace {

using router::Reply;

struct ScanCase {
  std::string piece;
  Reply reply;
};

class ScannerTable : public ::testing::TestWithParam<ScanCase> {};

TEST_P(ScannerTable, Reacts) { EXPECT_EQ(router::scanReply(GetParam().piece), GetParam().reply); }

INSTANTIATE_TEST_SUITE_P(
    Pieces, ScannerTable,
    ::testing::Values(
        ScanCase{"router login: ", Reply::SendUserName}, ScanCase{"Login:", Reply::SendUserName},
        ScanCase{"LOGIN", Reply::SendUserName}, ScanCase{"Password: ", Reply::SendPassword},
        ScanCase{"PaSsWoRd", Reply::SendPassword},
        // login wins over password and prompt
        ScanCase{"login\r\nPassword:", Reply::SendUserName},
        ScanCase{"Last login: Mon Dec 21\r\n[router /]$ ", Reply::SendUserName},
        ScanCase{"Password: >", Reply::SendPassword}, ScanCase{"[router /]$ ", Reply::Prompt},
        ScanCase{"[router /]$ \x1b[6n", Reply::Prompt}, ScanCase{"Welcome > ", Reply::Prompt},
        ScanCase{"router# ", Reply::None}, ScanCase{"$ ]", Reply::None}, ScanCase{"", Reply::None},
        ScanCase{"log in", Reply::None}, ScanCase{"Killall dial\r\n", Reply::None},
        // only A..Z fold: a byte of another code page stays itself
        ScanCase{"\xC0login", Reply::SendUserName},
        ScanCase{std::string("lo\0gin", 6), Reply::None}));

}  // namespace
