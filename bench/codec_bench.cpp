// The Telnet codec beside libtelnet, both fed the same stream in the reads
// the client makes (32768 bytes), each read's data handed on as one piece.
#include <benchmark/benchmark.h>
#include <libtelnet.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <utility>

#include "router/telnet_codec.h"
#include "telnet_stream.h"

namespace {

constexpr std::size_t kRead = 32768;
constexpr std::size_t kMiB = std::size_t{1} << 20;

// Streams are made once per size and share, outside the timing.
const bench::TelnetStream& stream(std::size_t mib, int sharePerMille) {
  static std::map<std::pair<std::size_t, int>, bench::TelnetStream> made;
  auto [it, fresh] = made.try_emplace({mib, sharePerMille});
  if (fresh) it->second = bench::makeTelnetStream(mib * kMiB, sharePerMille / 1000.0);
  return it->second;
}

// --- ours -------------------------------------------------------------------

std::size_t decodeOstrel(std::string_view in) {
  router::TelnetCodec codec;
  std::string data;
  std::string answers;
  data.reserve(kRead);
  std::size_t handedOn = 0;
  for (std::size_t at = 0; at < in.size(); at += kRead) {
    data.clear();
    answers.clear();
    codec.decode(in.substr(at, kRead), data, answers);
    handedOn += data.size();
    benchmark::DoNotOptimize(data.data());
    benchmark::DoNotOptimize(answers.data());
  }
  return handedOn;
}

// --- libtelnet ----------------------------------------------------------------

// The same answers as the codec gives: accept the router's echo and end of
// record, offer echo and the terminal type, and name it "dumb" when asked.
const telnet_telopt_t kTelopts[] = {
    {TELNET_TELOPT_ECHO, TELNET_WILL, TELNET_DO},
    {TELNET_TELOPT_TTYPE, TELNET_WILL, TELNET_DONT},
    {TELNET_TELOPT_EOR, TELNET_WONT, TELNET_DO},
    {-1, 0, 0},
};

struct LibtelnetSink {
  std::string data;
  std::string answers;
  std::size_t errors = 0;
};

void onLibtelnetEvent(telnet_t* telnet, telnet_event_t* event, void* user) {
  auto* sink = static_cast<LibtelnetSink*>(user);
  switch (event->type) {
    case TELNET_EV_DATA:
      sink->data.append(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_SEND:
      sink->answers.append(event->data.buffer, event->data.size);
      break;
    case TELNET_EV_TTYPE:
      if (event->ttype.cmd == TELNET_TTYPE_SEND) telnet_ttype_is(telnet, "dumb");
      break;
    case TELNET_EV_ERROR:
      ++sink->errors;
      break;
    default:
      break;
  }
}

std::size_t decodeLibtelnet(std::string_view in, std::size_t* errors = nullptr) {
  LibtelnetSink sink;
  sink.data.reserve(kRead);
  telnet_t* telnet = telnet_init(kTelopts, onLibtelnetEvent, 0, &sink);
  std::size_t handedOn = 0;
  for (std::size_t at = 0; at < in.size(); at += kRead) {
    sink.data.clear();
    sink.answers.clear();
    const std::string_view read = in.substr(at, kRead);
    telnet_recv(telnet, read.data(), read.size());
    handedOn += sink.data.size();
    benchmark::DoNotOptimize(sink.data.data());
    benchmark::DoNotOptimize(sink.answers.data());
  }
  telnet_free(telnet);
  if (errors) *errors = sink.errors;
  return handedOn;
}

// --- benchmarks ----------------------------------------------------------------

template <std::size_t (*Decode)(std::string_view, std::size_t*)>
void run(benchmark::State& state) {
  const bench::TelnetStream& s =
      stream(static_cast<std::size_t>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t handedOn = 0;
  for (auto _ : state) handedOn = Decode(s.bytes, nullptr);
  if (handedOn != s.dataBytes) {
    state.SkipWithError(
        "the decoder handed on a different number of data bytes than the stream holds");
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * s.bytes.size()));
  state.counters["command_share_pct"] =
      100.0 * static_cast<double>(s.commandBytes) / static_cast<double>(s.bytes.size());
  state.counters["commands"] = static_cast<double>(s.commands);
}

std::size_t ostrel(std::string_view in, std::size_t*) { return decodeOstrel(in); }
std::size_t libtelnet(std::string_view in, std::size_t* errors) {
  return decodeLibtelnet(in, errors);
}

// MiB, then the command share in per mille: 1 % for the target and the
// growth; a denser 10 % stream shows how the two hold up with many commands.
void sizes(benchmark::internal::Benchmark* b) {
  b->Args({64, 10})->Args({8, 10})->Args({1, 10})->Args({64, 100});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(run<ostrel>)->Name("codec/ostrel")->Apply(sizes);
BENCHMARK(run<libtelnet>)->Name("codec/libtelnet")->Apply(sizes);

// Both decoders must agree on what the data is before their speed means
// anything.
bool decodersAgree() {
  const bench::TelnetStream s = bench::makeTelnetStream(4 * kMiB, 0.01, 7);
  router::TelnetCodec codec;
  std::string ours;
  std::string answers;
  codec.decode(s.bytes, ours, answers);
  LibtelnetSink sink;
  telnet_t* telnet = telnet_init(kTelopts, onLibtelnetEvent, 0, &sink);
  telnet_recv(telnet, s.bytes.data(), s.bytes.size());
  telnet_free(telnet);
  if (ours != sink.data || ours.size() != s.dataBytes) {
    std::fprintf(stderr, "bench_codec: data differ: ours %zu bytes, libtelnet %zu, expected %zu\n",
                 ours.size(), sink.data.size(), s.dataBytes);
    return false;
  }
  if (sink.errors != 0) {
    std::fprintf(stderr, "bench_codec: libtelnet reported %zu errors\n", sink.errors);
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (!decodersAgree()) return 1;
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
