// The least a client can do for a restart, as the yardstick for the program:
// blocking sockets, no event loop, no window toolkit. It answers the login
// and password prompts as soon as a read shows them, sends the three commands in one
// write at the shell prompt, and hangs up once the shell has printed one
// prompt per command (as the program does, so that "dial &" really runs).
// Telnet option requests are refused (WILL -> DONT, DO -> WONT); every other
// command is dropped.
//
//   bare_restart_client [--write-per-line] [--quickack] HOST USER PASSWORD [PORT]
// HOST is a numeric IPv4 address. --write-per-line sends each command in a
// write of its own (so a segment of its own, as TCP_NODELAY is set), as the
// program does, to show what that costs at the router. --quickack turns
// Linux's delayed acknowledgement off again after every read (TCP_QUICKACK
// does not stick), to show how much of the router's time is a sender that
// holds its next small segment back until our late ACK comes (Nagle).
// The hang-up at the third "]$" after the commands is where the program hangs
// up too: the first prompt after them ends its action, and it waits until the
// shell has taken the last line (its echo and a prompt after it), which this
// router shows with the third.
// Exit status: 0 done, 1 usage or socket error, 4 no answer within 30 s,
// 5 the router hung up first.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr int kWaitLimitMs = 30000;
constexpr unsigned char IAC = 255, SB = 250, SE = 240, WILL = 251, WONT = 252, DO = 253, DONT = 254;

int fail(const char* what) {
  std::perror(what);
  return 1;
}

bool sendAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Telnet commands out, refusals noted; state kept across reads.
class Stripper {
 public:
  void feed(const char* in, std::size_t size, std::string& text, std::string& answers) {
    for (std::size_t i = 0; i < size; ++i) {
      const auto b = static_cast<unsigned char>(in[i]);
      switch (state_) {
        case Data:
          if (b == IAC)
            state_ = Iac;
          else
            text += static_cast<char>(b);
          break;
        case Iac:
          if (b == IAC) {
            text += static_cast<char>(b);
            state_ = Data;
          } else if (b >= WILL) {
            verb_ = b;
            state_ = Option;
          } else if (b == SB)
            state_ = Sub;
          else
            state_ = Data;
          break;
        case Option:
          if (verb_ == WILL || verb_ == DO) {
            answers += static_cast<char>(IAC);
            answers += static_cast<char>(verb_ == WILL ? DONT : WONT);
            answers += static_cast<char>(b);
          }
          state_ = Data;
          break;
        case Sub:
          if (b == IAC) state_ = SubIac;
          break;
        case SubIac:
          state_ = b == SE ? Data : Sub;
          break;
      }
    }
  }

 private:
  enum State { Data, Iac, Option, Sub, SubIac } state_ = Data;
  unsigned char verb_ = 0;
};

bool holds(std::string_view text, std::string_view word) {
  std::string folded(text);
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return folded.find(word) != std::string::npos;
}

int countPrompts(std::string_view text) {
  int n = 0;
  for (std::size_t at = text.find("]$"); at != std::string_view::npos; at = text.find("]$", at + 2))
    ++n;
  return n;
}

}  // namespace

int main(int argc, char** argv) {
  const char* const me = argv[0];
  bool writePerLine = false;
  bool quickAck = false;
  for (; argc > 1 && std::string_view(argv[1]).starts_with("--"); --argc, ++argv) {
    if (std::string_view(argv[1]) == "--write-per-line") {
      writePerLine = true;
    } else if (std::string_view(argv[1]) == "--quickack") {
      quickAck = true;
    } else {
      argc = 0;  // unknown option: usage
      break;
    }
  }
  if (argc < 4 || argc > 5) {
    std::fprintf(stderr, "usage: %s [--write-per-line] [--quickack] HOST USER PASSWORD [PORT]\n",
                 me);
    return 1;
  }
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(argc == 5 ? static_cast<unsigned short>(std::atoi(argv[4])) : 23);
  if (inet_pton(AF_INET, argv[1], &address.sin_addr) != 1) {
    std::fprintf(stderr, "%s: HOST must be a numeric IPv4 address\n", me);
    return 1;
  }
  const int fd = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return fail("socket");
  const int one = 1;
  setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    return fail("connect");

  const std::string user = std::string(argv[2]) + "\r\n";
  const std::string password = std::string(argv[3]) + "\r\n";
  const std::string commands = "killall dial\r\nkillall pppd\r\ndial &\r\n";
  const std::string_view lines[] = {"killall dial\r\n", "killall pppd\r\n", "dial &\r\n"};
  enum Stage { Login, Password, Shell, Commands } stage = Login;

  Stripper stripper;
  std::string text;  // received since our last send
  std::string answers;
  char buffer[32768];

  // The stage's answer; false when it could not be sent.
  const auto answer = [&] {
    const std::string* reply = stage == Login ? &user : stage == Password ? &password : &commands;
    stage = stage == Login ? Password : stage == Password ? Shell : Commands;
    text.clear();
    if (reply == &commands && writePerLine) {
      for (std::string_view line : lines)
        if (!sendAll(fd, line)) return false;
      return true;
    }
    return sendAll(fd, *reply);
  };
  // Whether what came since our last send asks for the stage's answer.
  const auto asks = [&] {
    switch (stage) {
      case Login:
        return holds(text, "login");
      case Password:
        return holds(text, "password");
      case Shell:
        return countPrompts(text) > 0;
      case Commands:
        return false;
    }
    return false;
  };
  const auto done = [&] { return stage == Commands && countPrompts(text) >= 3; };

  for (;;) {
    pollfd watch{fd, POLLIN, 0};
    const int ready = poll(&watch, 1, kWaitLimitMs);
    if (ready < 0) return fail("poll");
    if (ready == 0) return 4;
    const ssize_t n = read(fd, buffer, sizeof buffer);
    if (n < 0) return fail("read");
    if (quickAck) setsockopt(fd, IPPROTO_TCP, TCP_QUICKACK, &one, sizeof one);
    if (n == 0) return 5;
    answers.clear();
    stripper.feed(buffer, static_cast<std::size_t>(n), text, answers);
    if (!answers.empty() && !sendAll(fd, answers)) return fail("write");

    if (done()) break;
    if (asks() && !answer()) return fail("write");
  }
  close(fd);
  return 0;
}
