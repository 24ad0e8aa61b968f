// The Telnet codec fed what a router may send, cut into reads anywhere.
// Properties: the cut never changes what comes out; every answer is one
// of the answers the codec can give, each option's at most the bound's
// worth; text without 255 passes unchanged; a line we encode decodes back
// to itself.
#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_check.h"
#include "router/telnet_codec.h"

namespace {

using router::TelnetCodec;
namespace t = router::telnet;

struct Decoded {
  std::string data;
  std::string answers;
};

Decoded decodeInReads(std::string_view stream, const std::vector<std::size_t>& cuts) {
  TelnetCodec codec;
  Decoded out;
  std::size_t from = 0;
  for (std::size_t cut : cuts) {
    codec.decode(stream.substr(from, cut - from), out.data, out.answers);
    from = cut;
  }
  codec.decode(stream.substr(from), out.data, out.answers);
  return out;
}

bool isNegotiationVerb(unsigned char b) {
  return b == t::WILL || b == t::WONT || b == t::DO || b == t::DONT;
}

// Answers are three-byte IAC verb option replies or the terminal type.
void checkAnswers(std::string_view answers) {
  using namespace std::string_view_literals;
  static constexpr std::string_view kTerminalType =
      "\xff\xfa\x18\x00"
      "dumb\xff\xf0"sv;
  static_assert(kTerminalType.size() == 10);
  // Each option is answered at most the bound's worth of times.
  std::array<unsigned, 256> perOption{};
  while (!answers.empty()) {
    if (answers.substr(0, kTerminalType.size()) == kTerminalType) {
      answers.remove_prefix(kTerminalType.size());
      FUZZ_CHECK(++perOption[t::TERMINAL_TYPE] <= TelnetCodec::kMaxAnswersPerOption);
      continue;
    }
    FUZZ_CHECK(answers.size() >= 3);
    FUZZ_CHECK(static_cast<unsigned char>(answers[0]) == t::IAC);
    FUZZ_CHECK(isNegotiationVerb(static_cast<unsigned char>(answers[1])));
    FUZZ_CHECK(++perOption[static_cast<unsigned char>(answers[2])] <=
               TelnetCodec::kMaxAnswersPerOption);
    answers.remove_prefix(3);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  FuzzedDataProvider provider(bytes, size);
  // Up to 16 read boundaries, taken from the end of the input.
  const int cutCount = provider.ConsumeIntegralInRange<int>(0, 16);
  std::vector<std::size_t> cutSeeds;
  for (int i = 0; i < cutCount; ++i) cutSeeds.push_back(provider.ConsumeIntegral<std::uint16_t>());
  const std::string stream = provider.ConsumeRemainingBytesAsString();

  std::vector<std::size_t> cuts;
  for (std::size_t seed : cutSeeds) cuts.push_back(stream.empty() ? 0 : seed % (stream.size() + 1));
  std::sort(cuts.begin(), cuts.end());

  const Decoded whole = decodeInReads(stream, {});
  const Decoded split = decodeInReads(stream, cuts);
  FUZZ_CHECK(split.data == whole.data);
  FUZZ_CHECK(split.answers == whole.answers);

  // One byte a read is the hardest cut of all; kept to short inputs.
  if (stream.size() <= 512) {
    std::vector<std::size_t> everyByte;
    for (std::size_t i = 1; i < stream.size(); ++i) everyByte.push_back(i);
    const Decoded bytewise = decodeInReads(stream, everyByte);
    FUZZ_CHECK(bytewise.data == whole.data);
    FUZZ_CHECK(bytewise.answers == whole.answers);
  }

  FUZZ_CHECK(whole.data.size() <= stream.size());
  checkAnswers(whole.answers);
  if (stream.find('\xff') == std::string::npos) {
    FUZZ_CHECK(whole.data == stream);
    FUZZ_CHECK(whole.answers.empty());
  }

  // A codec reset for a new connection behaves like a new one.
  {
    TelnetCodec reused;
    std::string ignoredData, ignoredAnswers;
    reused.decode(stream, ignoredData, ignoredAnswers);
    reused.reset();
    Decoded again;
    reused.decode(stream, again.data, again.answers);
    FUZZ_CHECK(again.data == whole.data);
    FUZZ_CHECK(again.answers == whole.answers);
  }

  // What we send decodes back to the text and its line end.
  {
    const std::string line = TelnetCodec::encodeLine(stream);
    const Decoded echoed = decodeInReads(line, cuts);
    FUZZ_CHECK(echoed.data == stream + "\r\n");
    FUZZ_CHECK(echoed.answers.empty());
  }
  return 0;
}
