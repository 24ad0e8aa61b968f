#pragma once
// A router that misbehaves on purpose: a TCP server on its own thread that
// plays one scenario per connection. No Qt here: the window's event loop
// must not be the one that feeds it, and the same code serves the
// unattended runs as a process of its own (hostile_router_main.cpp).
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace faults {

enum class Scenario {
  Good,                 // the usual login dialogue; a prompt after every line
  CloseBeforeLogin,     // a banner line, then hangs up
  CloseAfterLogin,      // takes user and password, hangs up instead of the prompt
  CloseMidAction,       // logs in, hangs up at the first command line
  Silent,               // takes the connection, never sends a byte
  PromptNeverMatches,   // logs in with the shell prompt "router% " only: no mark in it
  PromptStopsMatching,  // "]$" at login, "router% " after the commands
  WrongPassword,        // "Login incorrect" and the login prompt again, for ever
  Flood,                // the first command line gets 50 MB of text (floodBytes) before the prompt
  NegotiationFlood,     // 50 MB of option requests, not reading the answers, then the login
  LongSubnegotiation,   // IAC SB, 8 MB holding the whole dialogue, IAC SE, then the login
  EndlessSubnegotiation,  // IAC SB and 50 MB holding the whole dialogue, never IAC SE
  Iac255Everywhere,       // 255 bytes doubled, alone and in commands all through the dialogue
  NulAndMegabyteLines,    // NUL bytes and lines of a megabyte around every prompt
};

std::optional<Scenario> scenarioNamed(std::string_view name);  // "close-before-login", ...
std::vector<std::string> scenarioNames();

class HostileRouter {
 public:
  static constexpr std::size_t kFloodBytes = 50'000'000;
  static constexpr std::size_t kMegabyteLine = 1'000'000;
  static constexpr std::size_t kSubnegotiationJunk = 8'000'000;
  // WrongPassword: how long the router thinks over a password before it
  // says "Login incorrect" and asks for the login again.
  static constexpr int kRefusalPauseMs = 200;

  // Listens on `address`:`port` (0: any free port) and serves on its own
  // thread until destroyed.
  explicit HostileRouter(Scenario scenario, const char* address = "127.0.0.1",
                         std::uint16_t port = 0);
  ~HostileRouter();
  HostileRouter(const HostileRouter&) = delete;
  HostileRouter& operator=(const HostileRouter&) = delete;

  std::uint16_t port() const { return port_; }

  // The scenario of the next connection.
  void setScenario(Scenario scenario) { scenario_ = scenario; }
  // How much text the Flood scenario sends.
  void setFloodBytes(std::size_t bytes) { floodBytes_ = bytes; }

  int connections() const { return connections_; }
  // Every line received (CR LF removed, Telnet answers left out), in order.
  std::vector<std::string> lines() const;
  // Bytes of Telnet answers received (replies to the router's requests).
  std::size_t answerBytes() const { return answerBytes_; }
  // Every flood, sub-negotiation and long line of the scenario has been sent.
  bool hostileBytesSent() const { return hostileBytesSent_; }

 private:
  class Connection;
  void serve();
  void play(Connection& connection, Scenario scenario);

  int listenFd_ = -1;
  int wakeFd_ = -1;  // eventfd: written once to stop the thread
  std::uint16_t port_ = 0;
  std::atomic<Scenario> scenario_;
  std::atomic<std::size_t> floodBytes_{kFloodBytes};
  std::atomic<int> connections_{0};
  std::atomic<std::size_t> answerBytes_{0};
  std::atomic<bool> hostileBytesSent_{false};
  mutable std::mutex linesMutex_;
  std::vector<std::string> lines_;
  std::thread thread_;
};

}  // namespace faults
