#include "hostile_router.h"

#include <arpa/inet.h>
#include <linux/sockios.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <stdexcept>
#include <utility>

namespace faults {

namespace {

using namespace std::string_literals;

constexpr const char* kNames[] = {"good",
                                  "close-before-login",
                                  "close-after-login",
                                  "close-mid-action",
                                  "silent",
                                  "prompt-never-matches",
                                  "prompt-stops-matching",
                                  "wrong-password",
                                  "flood",
                                  "negotiation-flood",
                                  "long-subnegotiation",
                                  "endless-subnegotiation",
                                  "iac-255-everywhere",
                                  "nul-and-megabyte-lines"};

constexpr std::string_view kLogin = "router login: ";
constexpr std::string_view kPassword = "Password: ";
constexpr std::string_view kPrompt = "[router /]$ ";
// No prompt mark at its end ("router# " is a root shell's).
constexpr std::string_view kUnmarkedPrompt = "router% ";
// Sent after bulk bytes, these come in a read of their own, as from a router
// that pauses before its prompt (keywords cut between reads have tests of
// their own).
constexpr int kSettleMs = 100;

// A std::string rather than a literal, so that + can join it with the literals in the scripts.
const std::string kIac = "\xff";

// 64 bytes a line, with no keyword and no prompt character in it.
std::string floodBlock() {
  // 62 characters and CR LF make 64 bytes, so 1024 lines fill the block of 65536 exactly.
  const std::string line = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ\r\n";
  std::string block;
  while (block.size() + line.size() <= 65536) block += line;
  return block;
}

// 64 KiB holding every keyword: leaked as text, they would be answered.
std::string dialogueJunk() {
  // The three keywords take 36 bytes and 65500 times 'x' follows. No byte is 255, so the junk
  // cannot end the sub-negotiation it is sent in.
  std::string junk = std::string(kLogin) + std::string(kPassword) + std::string(kPrompt);
  junk.resize(65536, 'x');
  return junk;
}

std::string megabyteLine() {
  std::string line(HostileRouter::kMegabyteLine, 'a');
  // Puts a NUL at 0, 1000, 2000 and so on, 1000 of them in the million bytes.
  for (std::size_t at = 0; at < line.size(); at += 1000) line[at] = '\0';
  return line + "\r\n";
}

}  // namespace

// Compares the count only, through the last enumerator; a scenario added after that one has to be
// named here instead.
static_assert(std::size(kNames) == static_cast<std::size_t>(Scenario::NulAndMegabyteLines) + 1,
              "one name for each scenario, in order");

std::optional<Scenario> scenarioNamed(std::string_view name) {
  for (std::size_t i = 0; i < std::size(kNames); ++i)
    if (name == kNames[i]) return static_cast<Scenario>(i);
  return std::nullopt;
}

std::vector<std::string> scenarioNames() { return {std::begin(kNames), std::end(kNames)}; }

// One accepted connection; every wait also ends when the router stops.
class HostileRouter::Connection {
 public:
  // Takes over fd and closes it at the end; wakeFd stays the router's, which outlives the
  // connection.
  Connection(int fd, int wakeFd, HostileRouter& owner) : fd_(fd), wakeFd_(wakeFd), owner_(owner) {}
  ~Connection() { ::close(fd_); }

  bool send(std::string_view bytes) {
    while (!bytes.empty()) {
      if (!waitFor(POLLOUT, -1)) return false;
      // MSG_DONTWAIT keeps the thread out of a blocking send, where wakeFd_ could not reach it.
      // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE that
      // would end the process.
      const ssize_t n = ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      if (n <= 0) return false;
      // The socket may take only a part; the rest goes round again.
      bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
  }

  // Sends `bytes` after everything before it has reached the program.
  bool sendSettled(std::string_view bytes) { return settle() && send(bytes); }

  bool sendRepeated(const std::string& block, std::size_t total) {
    for (std::size_t sent = 0; sent < total; sent += block.size()) {
      // Cuts the last block so that exactly total bytes go out: 8,000,000 is 122 blocks of 65536
      // and then 4,608 bytes.
      if (!send(std::string_view(block).substr(0, std::min(block.size(), total - sent))))
        return false;
    }
    return true;
  }

  // The next line the program sent, without its CR LF; nullopt when it hung up.
  std::optional<std::string> readLine() {
    for (;;) {
      // Looks in text_ before reading, since one read can bring several lines; the later ones wait
      // here for the next calls. A line without its CR LF when the program hangs up is dropped and
      // not recorded.
      if (const std::size_t end = text_.find("\r\n"); end != std::string::npos) {
        std::string line = text_.substr(0, end);
        text_.erase(0, end + 2);
        std::lock_guard lock(owner_.linesMutex_);
        owner_.lines_.push_back(line);
        return line;
      }
      if (!readSome()) return std::nullopt;
    }
  }

  // Keeps the connection until the program hangs up.
  void idle() {
    while (readSome()) text_.clear();
  }

  // True when the whole time has passed, false when the router is stopping or poll fails.
  bool pause(int ms) {
    pollfd wake{wakeFd_, POLLIN, 0};
    return ::poll(&wake, 1, ms) == 0;
  }

 private:
  // Everything sent has been taken by the program's side, then a moment
  // for the program to read it.
  bool settle() {
    // SIOCOUTQ gives the bytes the other side has not yet acknowledged. After 5000 tries of about
    // 1 ms, or when the ioctl fails, it goes on to the last pause all the same.
    for (int tries = 0; tries < 5000; ++tries) {
      int unsent = 0;
      if (::ioctl(fd_, SIOCOUTQ, &unsent) != 0 || unsent == 0) break;
      if (!pause(1)) return false;
    }
    return pause(kSettleMs);
  }

  bool waitFor(short events, int ms) {
    pollfd fds[2] = {{fd_, events, 0}, {wakeFd_, POLLIN, 0}};
    for (;;) {
      const int n = ::poll(fds, 2, ms);
      if (n < 0 && errno == EINTR) continue;
      // Stopping wins over a ready socket. An error or hang-up on fd_ counts as ready, so that the
      // send or recv that follows reports it.
      if (n <= 0 || (fds[1].revents & POLLIN)) return false;
      return true;
    }
  }

  bool readSome() {
    char buffer[65536];
    for (;;) {
      if (!waitFor(POLLIN, -1)) return false;
      const ssize_t n = ::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT);
      if (n < 0 && (errno == EAGAIN || errno == EINTR)) continue;
      // Zero means the program closed its side in order; callers treat that and an error alike.
      if (n <= 0) return false;
      decode(std::string_view(buffer, static_cast<std::size_t>(n)));
      return true;
    }
  }

  // Keeps the text and counts the Telnet answers (IAC verb option, and the
  // terminal type IAC SB ... IAC SE).
  void decode(std::string_view bytes) {
    // state_ outlives the call, so a sequence cut between two reads is still followed. For 255 251
    // 24 it goes Text, Iac, Option, Text, adds 3 to answerBytes_ and leaves text_ as it was.
    for (const char c : bytes) {
      const auto b = static_cast<unsigned char>(c);
      switch (state_) {
        case In::Text:
          if (b == 255) {
            state_ = In::Iac;
            ++owner_.answerBytes_;
          } else {
            text_.push_back(c);
          }
          break;
        case In::Iac:
          if (b == 255) {  // a doubled 255 is one text byte
            // Takes back the byte counted on entering Iac, as it turned out to be text.
            --owner_.answerBytes_;
            text_.push_back(c);
            state_ = In::Text;
          } else {
            ++owner_.answerBytes_;
            // 250 opens a sub-negotiation, 251 to 254 are followed by an option byte, and other
            // commands end here.
            state_ = b == 250 ? In::Sub : (b >= 251 ? In::Option : In::Text);
          }
          break;
        case In::Option:
          ++owner_.answerBytes_;
          state_ = In::Text;
          break;
        case In::Sub:
          ++owner_.answerBytes_;
          if (b == 255) state_ = In::SubIac;
          break;
        case In::SubIac:
          ++owner_.answerBytes_;
          // Only 255 240 ends it; after a doubled 255 the sub-negotiation goes on.
          state_ = b == 240 ? In::Text : In::Sub;
          break;
      }
    }
  }

  enum class In { Text, Iac, Option, Sub, SubIac };

  int fd_;
  int wakeFd_;
  HostileRouter& owner_;
  std::string text_;
  In state_ = In::Text;
};

HostileRouter::HostileRouter(Scenario scenario, const char* address, std::uint16_t port)
    : scenario_(scenario) {
  listenFd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listenFd_ < 0) throw std::runtime_error("socket failed");
  // Lets a fixed port be bound again soon after an earlier run, while its old connections linger
  // in TIME_WAIT.
  const int yes = 1;
  ::setsockopt(listenFd_, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  sockaddr_in where{};
  where.sin_family = AF_INET;
  where.sin_port = htons(port);
  if (::inet_pton(AF_INET, address, &where.sin_addr) != 1) throw std::runtime_error("bad address");
  if (::bind(listenFd_, reinterpret_cast<sockaddr*>(&where), sizeof where) != 0 ||
      ::listen(listenFd_, 4) != 0) {
    ::close(listenFd_);
    throw std::runtime_error("cannot listen on " + std::string(address) + ":" +
                             std::to_string(port));
  }
  // With port 0 the system has picked one, and this reads it back for port().
  socklen_t length = sizeof where;
  ::getsockname(listenFd_, reinterpret_cast<sockaddr*>(&where), &length);
  port_ = ntohs(where.sin_port);
  wakeFd_ = ::eventfd(0, EFD_CLOEXEC);
  // Started last, because serve uses both descriptors from its first step.
  thread_ = std::thread([this] { serve(); });
}

HostileRouter::~HostileRouter() {
  // Nobody reads the eventfd, so after this one write it stays readable and stops both a
  // connection's wait and the loop in serve.
  const std::uint64_t one = 1;
  (void)!::write(wakeFd_, &one, sizeof one);
  // The descriptors are closed only after the thread that polls them has ended.
  thread_.join();
  ::close(listenFd_);
  ::close(wakeFd_);
}

std::vector<std::string> HostileRouter::lines() const {
  std::lock_guard lock(linesMutex_);
  return lines_;
}

void HostileRouter::serve() {
  for (;;) {
    pollfd fds[2] = {{listenFd_, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    // After EINTR revents are still zero, so the checks below lead back to the poll.
    if (::poll(fds, 2, -1) < 0 && errno != EINTR) return;
    if (fds[1].revents & POLLIN) return;
    if (!(fds[0].revents & POLLIN)) continue;
    const int fd = ::accept4(listenFd_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    // Starts again with each connection, while connections_, answerBytes_ and lines_ add up over
    // the router's life.
    hostileBytesSent_ = false;
    Connection connection(fd, wakeFd_, *this);
    // The scenario is read once here, so setScenario during a script takes effect from the next
    // connection.
    play(connection, scenario_);
  }
}

void HostileRouter::play(Connection& c, Scenario scenario) {
  // User name and password asked and taken; false when the program hung up.
  // After bulk bytes the login prompt goes out once those have reached it.
  const auto takeLogin = [&](bool afterBulk = false) {
    return (afterBulk ? c.sendSettled(kLogin) : c.send(kLogin)) && c.readLine() &&
           c.send(kPassword) && c.readLine();
  };
  // The usual dialogue up to the shell's prompt.
  const auto logIn = [&](std::string_view prompt, bool afterBulk = false) {
    return takeLogin(afterBulk) && c.send(prompt);
  };
  const auto promptAfterEveryLine = [&](std::string_view prompt) {
    while (c.readLine())
      if (!c.send(prompt)) return;
  };

  switch (scenario) {
    case Scenario::Good:
      if (logIn(kPrompt)) promptAfterEveryLine(kPrompt);
      return;
    case Scenario::CloseBeforeLogin:
      c.send("Welcome to the router\r\n");
      return;
    case Scenario::CloseAfterLogin:
      (void)takeLogin();
      return;
    case Scenario::CloseMidAction:
      if (logIn(kPrompt)) (void)c.readLine();
      return;
    case Scenario::Silent:
      c.idle();
      return;
    case Scenario::PromptNeverMatches:
      if (logIn(kUnmarkedPrompt)) promptAfterEveryLine(kUnmarkedPrompt);
      return;
    case Scenario::PromptStopsMatching:
      if (logIn(kPrompt)) promptAfterEveryLine(kUnmarkedPrompt);
      return;
    case Scenario::WrongPassword:
      // Whatever comes is taken as the next try, so an answer to the
      // repeated question shows in lines().
      if (!c.send(kLogin)) return;
      while (c.readLine() && c.send(kPassword) && c.readLine() && c.pause(kRefusalPauseMs) &&
             c.send("\r\nLogin incorrect\r\n") && c.send(kLogin)) {
      }
      return;
    case Scenario::Flood:
      if (!logIn(kPrompt) || !c.readLine()) return;
      if (!c.sendRepeated(floodBlock(), floodBytes_)) return;
      hostileBytesSent_ = true;
      if (c.sendSettled(kPrompt)) promptAfterEveryLine(kPrompt);
      return;
    case Scenario::NegotiationFlood: {
      // Requests that each get an answer: DO terminal type, and the
      // terminal type sub-negotiation (6 bytes, answered with 10).
      const std::string requests = kIac + "\xfd\x18" + kIac + "\xfa\x18\x01" + kIac + "\xf0";
      std::string block;
      while (block.size() + requests.size() <= 65536) block += requests;
      // Whole requests only: a cut one would swallow the login prompt.
      if (!c.sendRepeated(block, kFloodBytes / requests.size() * requests.size())) return;
      hostileBytesSent_ = true;
      if (logIn(kPrompt, true)) promptAfterEveryLine(kPrompt);
      return;
    }
    case Scenario::LongSubnegotiation:
      if (!c.send(kIac + "\xfa\x18") || !c.sendRepeated(dialogueJunk(), kSubnegotiationJunk) ||
          !c.send(kIac + "\xf0"))
        return;
      hostileBytesSent_ = true;
      if (logIn(kPrompt, true)) promptAfterEveryLine(kPrompt);
      return;
    case Scenario::EndlessSubnegotiation:
      if (!c.send(kIac + "\xfa\x18") || !c.sendRepeated(dialogueJunk(), kFloodBytes)) return;
      hostileBytesSent_ = true;
      c.idle();
      return;
    case Scenario::Iac255Everywhere: {
      // 64 KiB of 255 (32 KiB of data bytes 255), requests, a NOP inside
      // every keyword, an unknown command eating the letter after it.
      const std::string greeting = std::string(65536, '\xff') + kIac + "\xf1" + kIac + "\xfd\x18" +
                                   kIac + "\xfa\x18\x01" + kIac + "\xf0" + kIac + kIac + kIac +
                                   "\xfb\x01" + "\r\n" + kIac + "Xrouter lo" + kIac + "\xf1" +
                                   "gin: ";
      const std::string password = kIac + kIac + "Pass" + kIac + "\xf1" + "word: " + kIac + kIac;
      const std::string prompt =
          kIac + kIac + "[router /]" + kIac + "\xf1" + "$ " + kIac + "\xfd\x01";
      if (!c.send(greeting) || !c.readLine()) return;
      hostileBytesSent_ = true;
      if (c.send(password) && c.readLine() && c.send(prompt)) promptAfterEveryLine(prompt);
      return;
    }
    case Scenario::NulAndMegabyteLines: {
      const std::string big = megabyteLine();
      const auto bigThen = [&](std::string_view keyword) {
        return c.send(big) && c.sendSettled(keyword);
      };
      if (!c.send("\0\0\0"s) || !bigThen(kLogin) || !c.readLine() || !bigThen(kPassword) ||
          !c.readLine() || !bigThen(kPrompt))
        return;
      hostileBytesSent_ = true;
      while (c.readLine())
        if (!bigThen(kPrompt)) return;
      return;
    }
  }
}

}  // namespace faults
