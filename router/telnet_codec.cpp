#include "router/telnet_codec.h"

#include <cstring>

namespace router {

using namespace telnet;

namespace {

void answer(std::string& answers, unsigned char verb, unsigned char option) {
  answers.push_back(static_cast<char>(IAC));
  answers.push_back(static_cast<char>(verb));
  answers.push_back(static_cast<char>(option));
}

}  // namespace

void TelnetCodec::reset() {
  state_ = State::Data;
  verb_ = 0;
  subLength_ = 0;
  subOption_ = 0;
  subLast_ = 0;
  options_ = {};
}

void TelnetCodec::decode(std::string_view in, std::string& data, std::string& answers) {
  const char* p = in.data();
  const char* const end = p + in.size();
  while (p < end) {
    if (state_ == State::Data) {
      // Plain text is copied in runs up to the next IAC.
      const void* hit = std::memchr(p, IAC, static_cast<std::size_t>(end - p));
      const char* stop = hit ? static_cast<const char*>(hit) : end;
      data.append(p, static_cast<std::size_t>(stop - p));
      p = stop;
      if (p == end) break;
      state_ = State::Iac;
      ++p;
      continue;
    }
    const auto byte = static_cast<unsigned char>(*p++);
    switch (state_) {
      case State::Iac:
        if (byte == IAC) {
          data.push_back(static_cast<char>(IAC));
          state_ = State::Data;
        } else {
          command(byte);
        }
        break;
      case State::Option:
        option(byte, answers);
        break;
      case State::Sub:
        if (byte == IAC) {
          state_ = State::SubIac;
        } else {
          subByte(byte);
        }
        break;
      case State::SubIac:
        if (byte == SE) {
          endSubnegotiation(answers);
        } else if (byte == IAC) {  // a doubled 255 inside the sub-negotiation
          subByte(IAC);
          state_ = State::Sub;
        } else {
          // Any other command ends the broken sub-negotiation unanswered.
          command(byte);
        }
        break;
      case State::Data:
        break;
    }
  }
}

// Past the limit the count stops growing and the sub-negotiation is only
// waited out: its bytes must not become text, where they would reach the
// transcript and the scanner (and could make us send the password).
void TelnetCodec::subByte(unsigned char byte) {
  if (subLength_ > kMaxSubnegotiation) return;
  if (subLength_ == 0) subOption_ = byte;
  ++subLength_;
  subLast_ = byte;
}

void TelnetCodec::command(unsigned char byte) {
  switch (byte) {
    case WILL:
    case WONT:
    case DO:
    case DONT:
      verb_ = byte;
      state_ = State::Option;
      break;
    case SB:
      subLength_ = 0;
      subOption_ = 0;
      subLast_ = 0;
      state_ = State::Sub;
      break;
    default:  // NOP, GA, a stray SE and the rest: removed, not answered
      state_ = State::Data;
      break;
  }
}

// The router's WILL/WONT are about its side of the option, DO/DONT about
// ours. A refusal leaves the option off and is repeated if asked again: the
// peer asked for a change each time.
void TelnetCodec::option(unsigned char opt, std::string& answers) {
  state_ = State::Data;
  OptionState& state = options_[opt];
  const bool ours = verb_ == DO || verb_ == DONT;
  bool& on = ours ? state.us : state.him;
  const bool asksOn = verb_ == WILL || verb_ == DO;
  // A request that changes nothing gets no answer; one past the bound is
  // left as it is, so both sides keep what they last agreed on.
  if (asksOn == on || !mayAnswer(opt)) return;
  if (asksOn) {
    on = ours ? (opt == ECHO || opt == TERMINAL_TYPE) : (opt == ECHO || opt == END_OF_RECORD);
  } else {
    on = false;
  }
  answer(answers, ours ? (on ? WILL : WONT) : (on ? DO : DONT), opt);
}

bool TelnetCodec::mayAnswer(unsigned char opt) {
  OptionState& state = options_[opt];
  if (state.answered >= kMaxAnswersPerOption) return false;
  ++state.answered;
  return true;
}

void TelnetCodec::endSubnegotiation(std::string& answers) {
  // Only the terminal type is ours to send, and only once we said WILL to
  // it; other options' sub-negotiations (NEW-ENVIRON, LINEMODE) may end in
  // the same byte and are not answered.
  state_ = State::Data;
  if (subLength_ > 1 && subLength_ <= kMaxSubnegotiation && subOption_ == TERMINAL_TYPE &&
      subLast_ == SEND && options_[TERMINAL_TYPE].us && mayAnswer(TERMINAL_TYPE)) {
    static constexpr unsigned char kTerminalType[] = {IAC, SB,  TERMINAL_TYPE, IS,  'd',
                                                      'u', 'm', 'b',           IAC, SE};
    answers.append(reinterpret_cast<const char*>(kTerminalType), sizeof kTerminalType);
  }
}

std::string TelnetCodec::encodeLine(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 2);
  for (char c : text) {
    out.push_back(c);
    if (static_cast<unsigned char>(c) == IAC) out.push_back(c);
  }
  out.append("\r\n");
  return out;
}

}  // namespace router
