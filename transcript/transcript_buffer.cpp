#include "transcript/transcript_buffer.h"

namespace transcript {

namespace {
constexpr std::string_view kLineEnd = "\r\n";
}  // namespace

TranscriptBuffer::TranscriptBuffer(std::size_t limit) : limit_(limit) {}

// A flooding router must not grow the buffer without bound, and cutting the
// front away on every piece would move megabytes per read. So the first
// pieces are kept whole (a piece is never split), and the first piece that
// would pass the limit is replaced by one marker line; everything after it
// is dropped. The beginning of the run (the login and the commands' first
// answers) is what explains the rest.
void TranscriptBuffer::append(std::string_view piece) {
  if (full_) return;
  if (bytes_.empty()) bytes_.reserve(limit_ + kLimitMarker.size());
  if (piece.size() + kLineEnd.size() > limit_ - bytes_.size()) {
    bytes_ += kLimitMarker;
    full_ = true;
    return;
  }
  bytes_ += piece;
  bytes_ += kLineEnd;
}

bool TranscriptBuffer::empty() const { return bytes_.empty(); }

std::string_view TranscriptBuffer::bytes() const { return bytes_; }

}  // namespace transcript
