/*
 * Checks the buffer that collects a transcript in memory: each appended piece is kept byte for
 * byte and followed by CR LF, up to a limit. Two parameterized tests append a case's pieces in
 * order and compare the whole contents, one under the default limit and one under very small ones.
 * Separate tests cover the empty state, the size of the default limit, and a flood that must
 * neither move the storage nor pass the limit by more than the marker.
 */
#include "transcript/transcript_buffer.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;
using transcript::TranscriptBuffer;

struct PiecesCase {
  const char* name;
  std::vector<std::string> pieces;
  std::string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const PiecesCase& c, std::ostream* os) { *os << c.name; }

class TranscriptBufferBytes : public ::testing::TestWithParam<PiecesCase> {};

TEST_P(TranscriptBufferBytes, HoldsEachPieceUnchangedThenCrLf) {
  TranscriptBuffer buffer;
  for (const std::string& piece : GetParam().pieces) buffer.append(piece);
  EXPECT_EQ(std::string(buffer.bytes()), GetParam().expected);
  // This holds for an empty piece too, since its CR LF alone makes the buffer non-empty.
  EXPECT_FALSE(buffer.empty());
}

// The s suffix keeps a literal's full length. Without it "a\0b" would end at the NUL and the case
// would test only "a".
INSTANTIATE_TEST_SUITE_P(
    Pieces, TranscriptBufferBytes,
    ::testing::Values(
        PiecesCase{"Nul", {"a\0b"s}, "a\0b\r\n"s},
        PiecesCase{"Byte255AndHighBytes", {"\xff\x80\x9a\xe8"s}, "\xff\x80\x9a\xe8\r\n"s},
        PiecesCase{"CrAlone", {"login\r"s}, "login\r\r\n"s},
        PiecesCase{"LfAlone", {"a\nb"s}, "a\nb\r\n"s},
        PiecesCase{"EmptyPieceLeavesCrLfAlone", {""s}, "\r\n"s},
        PiecesCase{"PieceEndingInLineBreakLeavesEmptyLine", {"ok\r\n"s}, "ok\r\n\r\n"s},
        PiecesCase{"PiecesInOrderWithEmptyOnes",
                   {"login: "s, ""s, "Password:"s, ""s},
                   "login: \r\n\r\nPassword:\r\n\r\n"s}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TranscriptBuffer, IsEmptyUntilSomethingIsAppended) {
  TranscriptBuffer buffer;
  EXPECT_TRUE(buffer.empty());
  EXPECT_EQ(buffer.bytes().size(), 0u);
}

TEST(TranscriptBuffer, DefaultLimitHoldsAtLeast64MiB) {
  TranscriptBuffer buffer;
  const std::string piece((1u << 20) - 2, 'x');  // 1 MiB with its CR LF
  for (int i = 0; i < 64; ++i) buffer.append(piece);
  // 64 pieces of 1,048,574 + 2 bytes make exactly 64 MiB, so a dropped piece or an added marker
  // would change the size.
  EXPECT_EQ(buffer.bytes().size(), std::size_t{64} << 20);
}

struct LimitCase {
  const char* name;
  std::size_t limit;
  std::vector<std::string> pieces;
  std::string expected;
};

// Names the case in test output instead of dumping its bytes.
void PrintTo(const LimitCase& c, std::ostream* os) { *os << c.name; }

class TranscriptBufferLimit : public ::testing::TestWithParam<LimitCase> {};

TEST_P(TranscriptBufferLimit, KeepsWholePiecesUpToTheLimitThenOneMarker) {
  TranscriptBuffer buffer(GetParam().limit);
  for (const std::string& piece : GetParam().pieces) buffer.append(piece);
  EXPECT_EQ(std::string(buffer.bytes()), GetParam().expected);
}

const std::string kMarker(TranscriptBuffer::kLimitMarker);

// CR LF counts towards the limit and the marker does not: 14 + 2 bytes fill 16 exactly, and an
// empty piece then still needs 2 more. After "0123456789" 4 bytes are left, too few for "abcd"
// with its 6. Once the marker is in, the buffer stays closed, so "x" is dropped although its 3
// bytes would fit.
INSTANTIATE_TEST_SUITE_P(
    Limits, TranscriptBufferLimit,
    ::testing::Values(LimitCase{"ExactlyFull", 16, {"0123456789abcd"s}, "0123456789abcd\r\n"s},
                      LimitCase{"FullThenEmptyPiece",
                                16,
                                {"0123456789abcd"s, ""s},
                                "0123456789abcd\r\n"s + kMarker},
                      LimitCase{"OverflowingPieceDroppedWhole",
                                16,
                                {"0123456789"s, "abcd"s},
                                "0123456789\r\n"s + kMarker},
                      LimitCase{"MarkerOnlyOnceAndLaterPiecesDropped",
                                16,
                                {"0123456789"s, "abcd"s, "x"s, ""s, "y"s},
                                "0123456789\r\n"s + kMarker},
                      LimitCase{"FirstPieceTooLarge", 4, {"abcde"s, "f"s}, kMarker}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TranscriptBuffer, FloodStaysWithinLimitAndMarker) {
  const std::size_t limit = std::size_t{4} << 20;
  TranscriptBuffer buffer(limit);
  const std::string piece(100000, 'f');
  buffer.append(piece);
  // Taken after the first append, so that it points at storage already in use.
  const char* const start = buffer.bytes().data();
  for (int i = 1; i < 200; ++i) buffer.append(piece);  // 20 MB offered
  // Never moved while it grew: a move holds the old copy and the new one at once.
  EXPECT_EQ(buffer.bytes().data(), start);
  EXPECT_LE(buffer.bytes().size(), limit + kMarker.size());
  // Each piece takes 100,002 bytes, so 41 of them (4,100,082) fit into 4,194,304 and a 42nd does
  // not. The lower bound catches a buffer that stops early.
  EXPECT_GT(buffer.bytes().size(), limit - piece.size() - 2);
  EXPECT_TRUE(buffer.bytes().ends_with("\r\n" + kMarker));
}

}  // namespace
