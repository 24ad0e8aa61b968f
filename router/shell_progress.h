#pragma once
// Whether the router's shell has taken the last of an action's command
// lines, told from what the router sends after them. The router echoes each
// line as its shell reads it (the client accepts its WILL ECHO), so the last
// line's echo followed by a prompt says the shell has read that line and
// carried it out, however many prompts it showed for lines typed ahead. A
// router that does not echo says so only by its prompt, shown once per line
// carried out: it is recognised as the shell showed it before the lines, so
// a prompt holding two marks still counts once.
#include <cstddef>
#include <string>
#include <string_view>

namespace router {

class ShellProgress {
 public:
  // `lineCount` lines ending with `lastLine` were just sent; `prompt` is the
  // shell's prompt as it showed it before them (promptShown), empty when
  // unknown.
  void start(std::string_view lastLine, std::size_t lineCount, std::string prompt);
  void feed(std::string_view piece);

  // Also true before any lines were sent.
  bool lastLineTaken() const { return taken_; }

 private:
  void followEcho();
  void countPrompts();
  std::size_t endOfEcho(std::string_view text) const;

  std::string lastLine_;
  std::string prompt_;
  std::size_t promptsOwed_ = 0;
  bool echoSeen_ = false;
  bool taken_ = true;
  // The end of what came so far, from where either awaited text may have
  // begun; each is looked for from its own offset in it.
  std::string text_;
  std::size_t echoFrom_ = 0;
  std::size_t promptFrom_ = 0;
};

}  // namespace router
