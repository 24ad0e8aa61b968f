// Preloaded into the program (LD_PRELOAD) to measure, without changing it,
// what it would gain by acknowledging every received segment at once: after
// each read from a TCP socket it sets TCP_QUICKACK again (Linux clears it by
// itself). Only for the benchmark's "ours-quickack" runs.
#include <dlfcn.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

void acknowledgeAtOnce(int fd, ssize_t got) {
  if (got <= 0) return;
  int type = 0;
  socklen_t length = sizeof type;
  if (getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM) return;
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
}

template <typename F>
F next(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

}  // namespace

extern "C" {

ssize_t read(int fd, void* buffer, size_t size) {
  static const auto real = next<ssize_t (*)(int, void*, size_t)>("read");
  const ssize_t got = real(fd, buffer, size);
  acknowledgeAtOnce(fd, got);
  return got;
}

ssize_t recv(int fd, void* buffer, size_t size, int flags) {
  static const auto real = next<ssize_t (*)(int, void*, size_t, int)>("recv");
  const ssize_t got = real(fd, buffer, size, flags);
  acknowledgeAtOnce(fd, got);
  return got;
}

ssize_t recvfrom(int fd, void* buffer, size_t size, int flags, sockaddr* from, socklen_t* fromLength) {
  static const auto real = next<ssize_t (*)(int, void*, size_t, int, sockaddr*, socklen_t*)>("recvfrom");
  const ssize_t got = real(fd, buffer, size, flags, from, fromLength);
  acknowledgeAtOnce(fd, got);
  return got;
}

}  // extern "C"
