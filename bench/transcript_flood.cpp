// The window's transcript through a flood far past its limit, as the window
// gets it: pieces of one socket read each (1 to 32768 bytes, as the network
// hands them over; fixed seed), into a buffer of the default limit. Prints one JSON line: what was
// offered and kept, and this process's resident memory before the flood and at its peak (VmHWM), so
// the growth can be set against the limit.
//
//   transcript_flood [MEGABYTES]   (default 256)
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <string_view>

#include "tests/faults/process_memory.h"
#include "transcript/transcript_buffer.h"

namespace {

constexpr std::size_t kPiece = 32768;  // one read of the Telnet client

}  // namespace

int main(int argc, char** argv) {
  const std::size_t megabytes = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 256;
  const std::string text(kPiece, 'f');
  std::mt19937_64 random(5);
  std::uniform_int_distribution<std::size_t> length(1, kPiece);
  const long before = faults::statusKb("VmRSS");
  transcript::TranscriptBuffer buffer;
  std::size_t offered = 0;
  while (offered < megabytes * 1'000'000) {
    const std::size_t size = length(random);
    buffer.append(std::string_view(text).substr(0, size));
    offered += size;
  }
  std::printf(
      "{\"limit\":%zu,\"offered\":%zu,\"kept\":%zu,\"rss_before_kib\":%ld,\"peak_kib\":%ld}\n",
      transcript::TranscriptBuffer::kDefaultLimit, offered, buffer.bytes().size(), before,
      faults::statusKb("VmHWM"));
  return 0;
}
