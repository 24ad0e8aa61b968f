#pragma once
// The bytes the router sent during one run, each piece followed by CR LF,
// exactly as received (no decoding, no change of line ends).
// At most `limit` bytes of received pieces are kept, then kLimitMarker once;
// later pieces are dropped, so memory stays bounded whatever the router sends.
// The room for all of it is taken at the first piece and never moved: a
// buffer that doubled as it grew would hold the old copy and the new one at
// once. Room not yet written costs no memory: the system backs a large
// allocation with pages only as they are first written.
#include <cstddef>
#include <string>
#include <string_view>

namespace transcript {

class TranscriptBuffer {
 public:
  static constexpr std::size_t kDefaultLimit = std::size_t{64} << 20;
  // Plain ASCII, so it reads the same in any code page the router used.
  static constexpr std::string_view kLimitMarker =
      "[Ostrel_CDMA: zaznam dosahl limitu, dalsi prijata data nejsou ulozena]\r\n";

  explicit TranscriptBuffer(std::size_t limit = kDefaultLimit);

  void append(std::string_view piece);  // the piece, then CR LF
  bool empty() const;
  std::string_view bytes() const;

 private:
  std::size_t limit_;
  std::string bytes_;
  bool full_ = false;
};

}  // namespace transcript
