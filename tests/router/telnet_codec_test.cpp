#include "router/telnet_codec.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using router::TelnetCodec;

std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

const std::string kDumb = bytes({255, 250, 24, 0, 'd', 'u', 'm', 'b', 255, 240});

// IAC SB `body` IAC SE, then a prompt.
std::string subnegotiation(const std::string& body) {
  return bytes({255, 250}) + body + bytes({255, 240}) + "[router /]$ ";
}

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}
constexpr std::size_t kLimit = TelnetCodec::kMaxSubnegotiation;
// What a hostile router hides in a long sub-negotiation: none of it is text.
constexpr std::string_view kDialogue = "router login: Password: [router /]$ ";

struct CodecCase {
  const char* name;
  std::string in;
  std::string data;
  std::string answers;
};

const CodecCase kCases[] = {
    {"plain text", "router login: ", "router login: ", ""},
    {"NUL CR LF pass", bytes({'a', 0, '\r', '\n', 0, 'b'}), bytes({'a', 0, '\r', '\n', 0, 'b'}),
     ""},
    {"IAC IAC is one 255", bytes({'x', 255, 255, 'y'}), bytes({'x', 255, 'y'}), ""},
    {"WILL ECHO", bytes({255, 251, 1}), "", bytes({255, 253, 1})},
    {"WILL END-OF-RECORD", bytes({255, 251, 25}), "", bytes({255, 253, 25})},
    {"WILL other", bytes({255, 251, 3}), "", bytes({255, 254, 3})},
    {"WONT any", bytes({255, 252, 1}), "", bytes({255, 254, 1})},
    {"DO ECHO", bytes({255, 253, 1}), "", bytes({255, 251, 1})},
    {"DO TERMINAL-TYPE", bytes({255, 253, 24}), "", bytes({255, 251, 24})},
    {"DO other (NAWS)", bytes({255, 253, 31}), "", bytes({255, 252, 31})},
    {"DONT any", bytes({255, 254, 24}), "", bytes({255, 252, 24})},
    {"SB TERMINAL-TYPE SEND", bytes({255, 250, 24, 1, 255, 240}), "", kDumb},
    {"SB whose last byte is not SEND", bytes({255, 250, 24, 0, 'x', 255, 240}), "", ""},
    {"empty SB", bytes({255, 250, 255, 240}), "", ""},
    {"SB with doubled 255 inside", bytes({255, 250, 24, 255, 255, 255, 240, 'k'}), "k", ""},
    {"NOP, GA and a stray SE removed", bytes({'a', 255, 241, 'b', 255, 249, 255, 240, 'c'}), "abc",
     ""},
    {"busybox opening", bytes({255, 253, 1,   255, 253, 31,  255, 251, 1,   255, 251, 3,   'r',
                               'o', 'u', 't', 'e', 'r', ' ', 'l', 'o', 'g', 'i', 'n', ':', ' '}),
     "router login: ", bytes({255, 251, 1, 255, 252, 31, 255, 253, 1, 255, 254, 3})},
    {"text around commands", bytes({'[', 255, 251, 1, ']', '$', ' '}), "[]$ ",
     bytes({255, 253, 1})},
    {"IAC then other command inside SB ends it", bytes({255, 250, 24, 1, 255, 251, 1, 'z'}), "z",
     bytes({255, 253, 1})},
    {"SB of the longest length still answered", subnegotiation(std::string(kLimit - 1, 24) + '\1'),
     "[router /]$ ", kDumb},
    {"SB past the limit unanswered", subnegotiation(std::string(kLimit, 24) + '\1'), "[router /]$ ",
     ""},
    {"SB past the limit discarded up to IAC SE",
     subnegotiation(repeated(kDialogue, 2 * kLimit / kDialogue.size())), "[router /]$ ", ""},
    {"doubled 255s past the limit stay inside it",
     subnegotiation(repeated(bytes({255, 255, 'a'}), kLimit)), "[router /]$ ", ""},
};

class CodecTable : public ::testing::TestWithParam<CodecCase> {};

TEST_P(CodecTable, DecodesInOneRead) {
  const CodecCase& c = GetParam();
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(c.in, data, answers);
  EXPECT_EQ(data, c.data);
  EXPECT_EQ(answers, c.answers);
}

// A command split between two reads is still one command: every split
// point gives the same result.
TEST_P(CodecTable, DecodesTheSameSplitAtEveryByte) {
  const CodecCase& c = GetParam();
  for (std::size_t cut = 0; cut <= c.in.size(); ++cut) {
    TelnetCodec codec;
    std::string data, answers;
    codec.decode(std::string_view(c.in).substr(0, cut), data, answers);
    codec.decode(std::string_view(c.in).substr(cut), data, answers);
    EXPECT_EQ(data, c.data) << "cut at " << cut;
    EXPECT_EQ(answers, c.answers) << "cut at " << cut;
  }
}

TEST_P(CodecTable, DecodesTheSameOneByteAtATime) {
  const CodecCase& c = GetParam();
  TelnetCodec codec;
  std::string data, answers;
  for (char byte : c.in) codec.decode(std::string_view(&byte, 1), data, answers);
  EXPECT_EQ(data, c.data);
  EXPECT_EQ(answers, c.answers);
}

INSTANTIATE_TEST_SUITE_P(Bytes, CodecTable, ::testing::ValuesIn(kCases), [](const auto& test) {
  std::string name;
  for (char ch : std::string(test.param.name))
    name += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '_';
  return name;
});

// However long a sub-negotiation runs, nothing of it becomes text and its
// end still counts.
TEST(TelnetCodec, DiscardsASubnegotiationOfAnyLengthUpToItsEnd) {
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(bytes({255, 250, 24}), data, answers);
  const std::string block = std::string(kDialogue) + std::string(65536, 'x');
  for (int read = 0; read < 200; ++read) codec.decode(block, data, answers);
  EXPECT_EQ(data, "");
  codec.decode(bytes({1, 255, 240}) + "[router /]$ ", data, answers);
  EXPECT_EQ(data, "[router /]$ ");
  EXPECT_EQ(answers, "");
}

TEST(TelnetCodec, ResetForgetsAHalfCommand) {
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(bytes({255}), data, answers);
  codec.reset();
  codec.decode(bytes({251, 1}), data, answers);
  EXPECT_EQ(data, bytes({251, 1}));
  EXPECT_EQ(answers, "");
}

TEST(TelnetCodec, LineDoublesEvery255AndEndsWithCrLf) {
  EXPECT_EQ(TelnetCodec::encodeLine("killall dial"), "killall dial\r\n");
  EXPECT_EQ(TelnetCodec::encodeLine(""), "\r\n");
  EXPECT_EQ(TelnetCodec::encodeLine(bytes({'p', 255, 'w', 255})),
            bytes({'p', 255, 255, 'w', 255, 255, '\r', '\n'}));
}

// What is sent decodes back to itself at the far end.
TEST(TelnetCodec, EncodedLineDecodesToTheText) {
  const std::string text = bytes({'a', 255, 0, 255, 255, 'z'});
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(TelnetCodec::encodeLine(text), data, answers);
  EXPECT_EQ(data, text + "\r\n");
}

}  // namespace
