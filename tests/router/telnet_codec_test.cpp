#include "router/telnet_codec.h"
#include "tests/support/test_name.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using router::TelnetCodec;

// Takes int because values above 127 would be a narrowing error in a list of signed char. A 0 in
// the list becomes a real byte, where a string literal passed as const char* would end.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out.push_back(static_cast<char>(v));
  return out;
}

// The terminal type reply: IAC SB, option 24, 0 for IS, the name, IAC SE.
const std::string kDumb = bytes({255, 250, 24, 0, 'd', 'u', 'm', 'b', 255, 240});

// DO TERMINAL-TYPE, agreed with WILL: only then is the terminal type sent.
const std::string kAgreeTerminalType = bytes({255, 253, 24});
const std::string kWillTerminalType = bytes({255, 251, 24});

// DO TERMINAL-TYPE, IAC SB `body` IAC SE, then a prompt.
std::string subnegotiation(const std::string& body) {
  return kAgreeTerminalType + bytes({255, 250}) + body + bytes({255, 240}) + "[router /]$ ";
}

std::string repeated(std::string_view text, std::size_t times) {
  std::string out;
  for (std::size_t i = 0; i < times; ++i) out += text;
  return out;
}

using testing_support::testName;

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
    {"WONT for an option that is off", bytes({255, 252, 1}), "", ""},
    {"WONT after WILL ECHO", bytes({255, 251, 1, 255, 252, 1}), "",
     bytes({255, 253, 1, 255, 254, 1})},
    {"WILL ECHO repeated is answered once", bytes({255, 251, 1, 255, 251, 1}), "",
     bytes({255, 253, 1})},
    {"WILL ECHO again after WONT", bytes({255, 251, 1, 255, 252, 1, 255, 251, 1}), "",
     bytes({255, 253, 1, 255, 254, 1, 255, 253, 1})},
    {"WILL other refused each time", bytes({255, 251, 3, 255, 251, 3}), "",
     bytes({255, 254, 3, 255, 254, 3})},
    {"WONT after a refused WILL", bytes({255, 251, 3, 255, 252, 3}), "", bytes({255, 254, 3})},
    {"DO ECHO", bytes({255, 253, 1}), "", bytes({255, 251, 1})},
    {"DO TERMINAL-TYPE", bytes({255, 253, 24}), "", bytes({255, 251, 24})},
    {"DO other (NAWS)", bytes({255, 253, 31}), "", bytes({255, 252, 31})},
    {"DONT for an option that is off", bytes({255, 254, 24}), "", ""},
    {"DONT after DO TERMINAL-TYPE", bytes({255, 253, 24, 255, 254, 24}), "",
     bytes({255, 251, 24, 255, 252, 24})},
    {"DO TERMINAL-TYPE repeated is answered once", bytes({255, 253, 24, 255, 253, 24}), "",
     bytes({255, 251, 24})},
    {"DO other refused each time", bytes({255, 253, 31, 255, 253, 31}), "",
     bytes({255, 252, 31, 255, 252, 31})},
    {"DONT after a refused DO", bytes({255, 253, 31, 255, 254, 31}), "", bytes({255, 252, 31})},
    {"the two sides of an option apart",
     bytes({255, 251, 1, 255, 253, 1, 255, 251, 1, 255, 253, 1}), "",
     bytes({255, 253, 1, 255, 251, 1})},
    {"SB TERMINAL-TYPE SEND after DO TERMINAL-TYPE",
     kAgreeTerminalType + bytes({255, 250, 24, 1, 255, 240}), "", kWillTerminalType + kDumb},
    {"SB TERMINAL-TYPE SEND answered each time",
     kAgreeTerminalType + bytes({255, 250, 24, 1, 255, 240, 255, 250, 24, 1, 255, 240}), "",
     kWillTerminalType + kDumb + kDumb},
    // RFC 1091: SEND is for the side that agreed to send its type.
    {"SB TERMINAL-TYPE SEND never agreed unanswered", bytes({255, 250, 24, 1, 255, 240}), "", ""},
    {"SB TERMINAL-TYPE SEND after DONT TERMINAL-TYPE unanswered",
     kAgreeTerminalType + bytes({255, 254, 24, 255, 250, 24, 1, 255, 240}), "",
     kWillTerminalType + bytes({255, 252, 24})},
    {"SB TERMINAL-TYPE SEND after WILL TERMINAL-TYPE from the router unanswered",
     bytes({255, 251, 24, 255, 250, 24, 1, 255, 240}), "", bytes({255, 254, 24})},
    {"SB NEW-ENVIRON SEND unanswered", bytes({255, 250, 39, 1, 255, 240}), "", ""},
    {"SB old ENVIRON SEND unanswered", bytes({255, 250, 36, 1, 255, 240}), "", ""},
    {"SB LINEMODE MODE EDIT unanswered", bytes({255, 250, 34, 1, 1, 255, 240}), "", ""},
    {"SB of SEND alone unanswered", bytes({255, 250, 1, 255, 240}), "", ""},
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
     "[router /]$ ", kWillTerminalType + kDumb},
    {"SB past the limit unanswered", subnegotiation(std::string(kLimit, 24) + '\1'), "[router /]$ ",
     kWillTerminalType},
    // Filled with SEND bytes, only the length can keep it unanswered.
    {"SB of TERMINAL-TYPE and SENDs at the longest length answered",
     subnegotiation('\x18' + std::string(kLimit - 1, '\1')), "[router /]$ ",
     kWillTerminalType + kDumb},
    {"SB of TERMINAL-TYPE and SENDs one past the limit unanswered",
     subnegotiation('\x18' + std::string(kLimit, '\1')), "[router /]$ ", kWillTerminalType},
    {"SB past the limit discarded up to IAC SE",
     subnegotiation(repeated(kDialogue, 2 * kLimit / kDialogue.size())), "[router /]$ ",
     kWillTerminalType},
    {"doubled 255s past the limit stay inside it",
     subnegotiation(repeated(bytes({255, 255, 'a'}), kLimit)), "[router /]$ ", kWillTerminalType},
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
    // A new codec for each cut, since one that remembers option 1 as on would not answer the next
    // WILL ECHO. Both ends of the range are included, so the first or the second read may be
    // empty. The two calls share their outputs because decode appends to them.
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

INSTANTIATE_TEST_SUITE_P(Bytes, CodecTable, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return testName(test.param.name); });

// However long a sub-negotiation runs, nothing of it becomes text and its
// end still counts.
TEST(TelnetCodec, DiscardsASubnegotiationOfAnyLengthUpToItsEnd) {
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(bytes({255, 250, 24}), data, answers);
  const std::string block = std::string(kDialogue) + std::string(65536, 'x');
  for (int read = 0; read < 200; ++read) codec.decode(block, data, answers);
  EXPECT_EQ(data, "");
  // Together with the 24 that opened it, this final 1 gives the shape of a terminal type request,
  // yet no answer may come: some 13 million bytes lie between them, far past what is kept.
  codec.decode(bytes({1, 255, 240}) + "[router /]$ ", data, answers);
  EXPECT_EQ(data, "[router /]$ ");
  EXPECT_EQ(answers, "");
}

// Peers that answer every negotiation they are sent, even an answer, as
// some servers do. Each gives its reply to one of our answers.
using PeerReply = unsigned char (*)(unsigned char verb);

unsigned char agreeingReply(unsigned char verb) {
  switch (verb) {
    case 251:
      return 253;  // WILL -> DO
    case 253:
      return 251;  // DO -> WILL
    case 252:
      return 254;  // WONT -> DONT
    default:
      return 252;  // DONT -> WONT
  }
}

unsigned char refusingReply(unsigned char verb) {
  return verb == 251 || verb == 252 ? 254 : 252;  // DONT to WILL/WONT, WONT to DO/DONT
}

// The peer's reply to all our answers: every negotiation mirrored, and, as a
// server does, the terminal type asked for whenever we offer it.
std::string peerReplies(std::string_view ours, PeerReply reply) {
  std::string out;
  for (std::size_t i = 0; i + 2 < ours.size(); ++i) {
    const auto verb = static_cast<unsigned char>(ours[i + 1]);
    // Our terminal type reply starts with 255, 250 and is stepped over here byte by byte, as it
    // needs no reply. This also keeps the verbs within 251 to 254, which the default branch of
    // agreeingReply relies on.
    if (static_cast<unsigned char>(ours[i]) != 255 || verb < 251 || verb > 254) continue;
    const auto option = static_cast<unsigned char>(ours[i + 2]);
    out += bytes({255, reply(verb), option});
    if (verb == 251 && option == 24) out += bytes({255, 250, 24, 1, 255, 240});
    i += 2;
  }
  return out;
}

struct PeerCase {
  const char* name;
  PeerReply reply;
};

class NegotiationWithAnEchoingPeer : public ::testing::TestWithParam<PeerCase> {};

// Against such a peer, answering every request went on for as long as the
// connection lasted. Each request is answered at most once per change, so the
// talk dies out after a few rounds; the bound only stops a faulty codec.
TEST_P(NegotiationWithAnEchoingPeer, EndsWithinAFewRounds) {
  const std::string opening = bytes({255, 253, 1,  255, 253, 31, 255, 251, 1, 255, 251, 3,
                                     255, 253, 24, 255, 251, 25, 255, 252, 5, 255, 254, 6});
  TelnetCodec codec;
  std::string fromPeer = opening + "router login: ";
  std::string text;
  int rounds = 0;
  for (; rounds < 1000 && !fromPeer.empty(); ++rounds) {
    std::string answers;
    codec.decode(fromPeer, text, answers);
    fromPeer = peerReplies(answers, GetParam().reply);
  }
  // The agreeing peer takes 2 rounds: its second batch only confirms what is set, so just the
  // terminal type goes out, which it leaves unanswered. The refusing peer takes 3: in round 2 it
  // turns off options 1, 24 and 25, the codec acknowledges each change, and the refusals that come
  // back in round 3 change nothing.
  EXPECT_LE(rounds, 3);
  EXPECT_EQ(text, "router login: ");
  // What the peer starts anew later is still answered.
  std::string answers;
  codec.decode(bytes({255, 253, 24}), text, answers);
  // With the agreeing peer option 24 is still on, so a further DO is no change and gets silence.
  // The refusing peer had it turned off, so the same DO is answered with WILL.
  EXPECT_EQ(answers, GetParam().reply == agreeingReply ? "" : bytes({255, 251, 24}));
}

INSTANTIATE_TEST_SUITE_P(Peers, NegotiationWithAnEchoingPeer,
                         ::testing::Values(PeerCase{"agreeing", agreeingReply},
                                           PeerCase{"refusing", refusingReply}),
                         [](const auto& test) { return std::string(test.param.name); });

// Peers that ask again after every answer, and what each request draws.
// Past the bound an option's requests are ignored: the answers stop, text
// still passes, and the other options are still answered.
struct BoundCase {
  const char* name;
  std::string prefix;    // sent once first
  std::string request;   // then sent 200 000 times
  std::string answered;  // what the prefix and the bound's worth of requests draw
};

constexpr std::size_t kBound = TelnetCodec::kMaxAnswersPerOption;

const BoundCase kBoundCases[] = {
    {"DO refused after every refusal", "", bytes({255, 253, 31}),
     repeated(bytes({255, 252, 31}), kBound)},
    {"WILL refused after every refusal", "", bytes({255, 251, 3}),
     repeated(bytes({255, 254, 3}), kBound)},
    {"WILL and WONT ECHO in turn", "", bytes({255, 251, 1, 255, 252, 1}),
     repeated(bytes({255, 253, 1, 255, 254, 1}), kBound / 2)},
    {"DO and DONT TERMINAL-TYPE in turn", "", bytes({255, 253, 24, 255, 254, 24}),
     repeated(bytes({255, 251, 24, 255, 252, 24}), kBound / 2)},
    {"terminal type asked for without end", kAgreeTerminalType, bytes({255, 250, 24, 1, 255, 240}),
     kWillTerminalType + repeated(kDumb, kBound - 1)},
};

class AnswerBound : public ::testing::TestWithParam<BoundCase> {};

TEST_P(AnswerBound, StopsAnsweringAnOptionPastTheBound) {
  const BoundCase& c = GetParam();
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(c.prefix, data, answers);
  const std::string block = repeated(c.request, 1000);
  for (int read = 0; read < 200; ++read) codec.decode(block, data, answers);
  EXPECT_EQ(answers, c.answered) << answers.size() << " answer bytes";
  // The connection goes on: text passes, another option is still answered.
  answers.clear();
  codec.decode("router login: " + bytes({255, 251, 25}), data, answers);
  EXPECT_EQ(data, "router login: ");
  EXPECT_EQ(answers, bytes({255, 253, 25}));
}

INSTANTIATE_TEST_SUITE_P(Peers, AnswerBound, ::testing::ValuesIn(kBoundCases),
                         [](const auto& test) { return testName(test.param.name); });

// A peer that asks again whenever we refuse, as some routers do: the
// talk ends after the bound's worth of rounds instead of lasting as long as
// the connection.
TEST(TelnetCodec, PeerThatAsksAgainAfterEveryRefusalFallsSilent) {
  TelnetCodec codec;
  std::string text;
  std::string fromPeer = bytes({255, 253, 31, 255, 250, 24, 1, 255, 240});
  int rounds = 0;
  std::size_t answerBytes = 0;
  for (; rounds < 100000 && !fromPeer.empty(); ++rounds) {
    std::string answers;
    codec.decode(fromPeer, text, answers);
    answerBytes += answers.size();
    fromPeer.clear();
    // Every refusal asked again, and the terminal type with it.
    for (std::size_t i = 0; i + 2 < answers.size(); i += 3)
      if (answers.substr(i, 3) == bytes({255, 252, 31}))
        fromPeer = bytes({255, 253, 31, 255, 250, 24, 1, 255, 240});
  }
  EXPECT_LE(rounds, static_cast<int>(kBound) + 1);
  EXPECT_EQ(answerBytes, 3 * kBound);  // never the terminal type: it was not agreed
}

TEST(TelnetCodec, ResetForgetsTheOptionsOfTheLastConnection) {
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(bytes({255, 251, 1, 255, 253, 24}), data, answers);
  codec.reset();
  // decode appends, so the first answers would otherwise still be in the result. Without the reset
  // the second call would add nothing, both options being on already.
  answers.clear();
  codec.decode(bytes({255, 251, 1, 255, 253, 24, 255, 252, 3}), data, answers);
  EXPECT_EQ(answers, bytes({255, 253, 1, 255, 251, 24}));
}

TEST(TelnetCodec, ResetForgetsTheAnswersCountedOnTheLastConnection) {
  TelnetCodec codec;
  std::string data, answers;
  for (std::size_t i = 0; i <= kBound; ++i) codec.decode(bytes({255, 253, 31}), data, answers);
  codec.reset();
  answers.clear();
  codec.decode(bytes({255, 253, 31}), data, answers);
  EXPECT_EQ(answers, bytes({255, 252, 31}));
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
  // The 0 and the run of two 255s matter: four 255s in a row have to decode as two pairs.
  const std::string text = bytes({'a', 255, 0, 255, 255, 'z'});
  TelnetCodec codec;
  std::string data, answers;
  codec.decode(TelnetCodec::encodeLine(text), data, answers);
  EXPECT_EQ(data, text + "\r\n");
}

}  // namespace
