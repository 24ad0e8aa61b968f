#pragma once
// Telnet byte stream codec: splits what the router sends into data and
// commands, and says what to answer. No socket here; state is kept across
// calls so a command split between two reads is still one command.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace router {

namespace telnet {
inline constexpr unsigned char SE = 240;
inline constexpr unsigned char SB = 250;
inline constexpr unsigned char WILL = 251;
inline constexpr unsigned char WONT = 252;
inline constexpr unsigned char DO = 253;
inline constexpr unsigned char DONT = 254;
inline constexpr unsigned char IAC = 255;
inline constexpr unsigned char ECHO = 1;
inline constexpr unsigned char TERMINAL_TYPE = 24;
inline constexpr unsigned char END_OF_RECORD = 25;
inline constexpr unsigned char SEND = 1;
inline constexpr unsigned char IS = 0;
}  // namespace telnet

class TelnetCodec {
 public:
  // A sub-negotiation longer than this is a broken or hostile peer: the rest
  // of it, up to its IAC SE, is thrown away unanswered. Nothing of it is kept
  // but a count, so memory stays bounded however long it runs.
  static constexpr std::size_t kMaxSubnegotiation = 4096;

  // The most answers one option gets on one connection. An honest peer needs
  // a handful (a change or two, the terminal type asked for a few times); one
  // that asks again after every answer would keep us answering for as long
  // as the connection lasts. Past the bound that option's requests are
  // ignored, the rest of the connection goes on.
  static constexpr unsigned kMaxAnswersPerOption = 32;

  // Appends the data bytes of `in` to `data` and the answers to send back to
  // `answers`. A request is answered only when it would change the option:
  // one that repeats its state, or acknowledges our answer, gets none, so
  // a peer that answers every answer cannot keep the two of us talking.
  // The terminal type is sent only while we have agreed to it (RFC 1091:
  // SEND is for the side that said WILL TERMINAL-TYPE).
  void decode(std::string_view in, std::string& data, std::string& answers);

  void reset();  // for a new connection

  // The bytes of a line as sent: every 255 doubled, then CR LF.
  static std::string encodeLine(std::string_view text);

 private:
  enum class State { Data, Iac, Option, Sub, SubIac };

  void subByte(unsigned char byte);
  void command(unsigned char byte);
  void option(unsigned char byte, std::string& answers);
  void endSubnegotiation(std::string& answers);
  bool mayAnswer(unsigned char opt);  // counts the answer; false past the bound

  // Whether an option is on, for the router (him) and for us. We never ask
  // for a change ourselves, so an option is only ever on or off: no request
  // of ours is pending when one of the router's arrives.
  struct OptionState {
    bool him = false;
    bool us = false;
    unsigned answered = 0;  // answers sent on it, up to kMaxAnswersPerOption
  };

  State state_ = State::Data;
  std::array<OptionState, 256> options_{};
  unsigned char verb_ = 0;       // WILL/WONT/DO/DONT awaiting its option
  std::size_t subLength_ = 0;    // data bytes in the current sub-negotiation, up to the limit + 1
  unsigned char subOption_ = 0;  // its first data byte: the option it is about
  unsigned char subLast_ = 0;    // its last data byte
};

}  // namespace router
