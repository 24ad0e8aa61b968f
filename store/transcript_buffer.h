#pragma once
// The bytes the router sent during one run, each piece followed by CR LF,
// exactly as received (no decoding, no change of line ends).
#include <cstddef>
#include <string>
#include <string_view>

namespace store {

class TranscriptBuffer {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{64} << 20;

  explicit TranscriptBuffer(std::size_t limit = kDefaultLimit);

  void append(std::string_view piece);  // the piece, then CR LF
  bool empty() const;
  std::string_view bytes() const;

 private:
  std::size_t limit_;
  std::string bytes_;
};

}  // namespace store
