// The transcript's cost for a growing number of received pieces: appending
// them, and appending them and writing the file as the window's close does.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "transcript/transcript_buffer.h"
#include "transcript/transcript_writer.h"

namespace {

// Pieces of router output between 1 and 200 bytes (a prompt, an echoed
// command, a few lines), made once outside the timing.
const std::vector<std::string>& pieces(std::size_t count) {
  static std::vector<std::string> made;
  if (made.size() < count) {
    std::mt19937_64 random(3);
    std::uniform_int_distribution<std::size_t> length(1, 200);
    while (made.size() < count) {
      std::string piece(length(random), ' ');
      for (char& c : piece) c = static_cast<char>('a' + random() % 26);
      made.push_back(std::move(piece));
    }
  }
  return made;
}

std::string scratchFolder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "ostrel-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    std::atexit([] { std::filesystem::remove_all(scratchFolder()); });
    return pattern + "/";
  }();
  return folder;
}

void appendAll(transcript::TranscriptBuffer& buffer, std::size_t count) {
  const std::vector<std::string>& all = pieces(count);
  for (std::size_t i = 0; i < count; ++i) buffer.append(all[i]);
}

void perPiece(benchmark::State& state) {
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * state.range(0)));
}

void append(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  pieces(count);
  for (auto _ : state) {
    transcript::TranscriptBuffer buffer;
    appendAll(buffer, count);
    benchmark::DoNotOptimize(buffer.bytes().data());
  }
  perPiece(state);
}

void appendAndWrite(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  pieces(count);
  const transcript::TranscriptFolders folders{scratchFolder(), scratchFolder() + "user/"};
  for (auto _ : state) {
    transcript::TranscriptBuffer buffer;
    appendAll(buffer, count);
    const transcript::TranscriptWritten written =
        transcript::writeTranscript(buffer.bytes(), folders, "22.12.2025 10:30:00");
    // A transcript never replaces one of the same name: each round writes a new one.
    state.PauseTiming();
    std::filesystem::remove(written.path);
    state.ResumeTiming();
  }
  perPiece(state);
}

BENCHMARK(append)
    ->Name("transcript/append")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
BENCHMARK(appendAndWrite)
    ->Name("transcript/append_write")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
