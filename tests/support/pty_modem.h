#pragma once
// A pseudo-terminal standing in for the modem: the test keeps the master end
// and hands the slave's path to the link. A second descriptor on the slave,
// opened before the link opens it, lets the test look at the slave's line
// settings and input queue as the link left them.
#include <string>

class PtyModem {
 public:
  PtyModem();
  ~PtyModem();
  PtyModem(const PtyModem&) = delete;
  PtyModem& operator=(const PtyModem&) = delete;

  const std::string& path() const { return slavePath_; }
  int slave() const { return slave_; }

  // What the link has written so far, waiting up to `waitMs` for the first
  // byte and then taking everything that follows without a pause.
  std::string readSent(int waitMs = 2000);
  // Writes as the modem would answer; returns how many bytes went in.
  std::size_t answer(const std::string& bytes);
  // Bytes waiting in the slave's input queue, not yet read by the link.
  int unreadBySlave() const;
  // The kernel moves answered bytes to the slave's queue a little later:
  // waits, without running any event loop (so the link reads nothing
  // meanwhile), until `bytes` are waiting there; false after `waitMs`.
  bool waitUntilUnread(int bytes, int waitMs = 2000) const;
  // Fills the slave's output so that nothing more can be written to it.
  void fillLine();
  // The modem goes away: the slave end hangs up.
  void hangUp();

 private:
  int master_ = -1;
  int slave_ = -1;
  std::string slavePath_;
};
