/*
 * Drives both ends of a pseudo-terminal: the master reads and writes as the modem, while the extra
 * slave descriptor inspects the input queue and fills the output. Both are non-blocking, so
 * waiting is done by polling or short sleeps.
 */
#include "pty_modem.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>
#include <vector>

PtyModem::PtyModem() {
  master_ = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0)
    throw std::runtime_error("no pseudo-terminal");
  slavePath_ = ::ptsname(master_);
  slave_ = ::open(slavePath_.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (slave_ < 0) throw std::runtime_error("cannot open " + slavePath_);
}

PtyModem::~PtyModem() {
  if (slave_ >= 0) ::close(slave_);
  if (master_ >= 0) ::close(master_);
}

std::string PtyModem::readSent(int waitMs) {
  std::string sent;
  pollfd ready{master_, POLLIN, 0};
  // Waits up to waitMs for the first bytes, then ends after 50 ms of silence.
  for (int timeout = waitMs; ::poll(&ready, 1, timeout) > 0 && (ready.revents & POLLIN);
       timeout = 50) {
    char chunk[4096];
    const ssize_t got = ::read(master_, chunk, sizeof chunk);
    if (got <= 0) break;
    sent.append(chunk, static_cast<std::size_t>(got));
  }
  return sent;
}

std::size_t PtyModem::answer(const std::string& bytes) {
  const ssize_t put = ::write(master_, bytes.data(), bytes.size());
  return put > 0 ? static_cast<std::size_t>(put) : 0;
}

int PtyModem::unreadBySlave() const {
  // Stays -1 if the query fails, which waitUntilUnread() treats as not enough yet.
  int waiting = -1;
  ::ioctl(slave_, FIONREAD, &waiting);
  return waiting;
}

bool PtyModem::waitUntilUnread(int bytes, int waitMs) const {
  for (int waited = 0; unreadBySlave() < bytes; ++waited) {
    if (waited >= waitMs) return false;
    ::usleep(1000);
  }
  return true;
}

void PtyModem::fillLine() {
  // Big pieces first, then single bytes: a refused big piece may leave room
  // for a small one. The kernel moves written bytes on to the master end a
  // little later, which makes room again; fill until a pause frees none.
  const std::vector<char> filler(4096, 'x');
  for (int pass = 0; pass < 1000; ++pass) {
    std::size_t put = 0;
    // Halves the piece from 4096 down to 1, repeating each size until the line refuses it with
    // EAGAIN.
    for (std::size_t piece = filler.size(); piece > 0; piece /= 2) {
      for (int round = 0;; ++round) {
        if (round == 100000) throw std::runtime_error("the line never filled up");
        const ssize_t written = ::write(slave_, filler.data(), piece);
        if (written > 0) {
          put += static_cast<std::size_t>(written);
          continue;
        }
        if (errno == EAGAIN) break;
        throw std::runtime_error("cannot fill the line");
      }
    }
    // The first pass never returns here, so at least one 20 ms pause precedes the verdict that the
    // line is full.
    if (put == 0 && pass > 0) return;
    ::usleep(20000);
  }
  throw std::runtime_error("the line never filled up");
}

void PtyModem::hangUp() {
  ::close(master_);
  // Keeps the destructor from closing the same descriptor number again, which may by then belong
  // to another file.
  master_ = -1;
}
