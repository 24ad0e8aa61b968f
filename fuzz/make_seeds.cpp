// Writes the seed corpora under fuzz/corpus/<target>/ (committed; run again
// only when the inputs' layout changes):  make_seeds FUZZ_FOLDER
// The settings seeds hold real protected passwords under the fuzz runs'
// fixed user key, so the fuzzer starts from values that open.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "fuzz_protection_place.h"
#include "platform/hex_digits.h"
#include "settings/settings_file_format.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Shared by every seed() call, so main must set it before the first one.
fs::path root;

// Opening the stream truncates, so a second run replaces a seed of the same name; files whose
// seeds are no longer listed here stay in the folder.
void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path folder = root / "corpus" / target;
  fs::create_directories(folder);
  // Binary mode keeps "\r\n", NUL and bytes above 127 as given on every system; the temporary
  // stream closes the file at the end of the statement.
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The codec target takes its read boundaries from the input's end: one byte
// for their count, then two bytes for each.
std::string withCuts(const std::string& stream, const std::vector<std::uint16_t>& cuts) {
  std::string out = stream;
  // FuzzedDataProvider takes integers from the back, last byte first, so the cuts go in reversed,
  // each low byte first. {1, 2} becomes 02 00 01 00 and then the count 02: the target reads count
  // 2, cut 1, cut 2.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    out.push_back(static_cast<char>(*it & 0xff));
    out.push_back(static_cast<char>(*it >> 8));
  }
  // Needed even without cuts: otherwise the stream's own last byte would be taken as the count.
  // The target reads it modulo 17, so at most 16 cuts keep their number.
  out.push_back(static_cast<char>(cuts.size()));
  return out;
}

std::string hexOf(std::string_view bytes) {
  std::string out;
  // The cast gives 0 to 255 even where char is signed.
  for (const char c : bytes) platform::appendHexByte(out, static_cast<unsigned char>(c));
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds FUZZ_FOLDER\n");
    return 2;
  }
  root = argv[1];

  // What routers send: negotiation, terminal type request, doubled 255,
  // a broken sub-negotiation, the login dialogue.
  const std::string iac = "\xff";
  const std::string greeting = iac + "\xfd\x18" + iac + "\xfd\x20" + iac + "\xfb\x01" + iac +
                               "\xfb\x03" + "\r\nrouter login: ";
  seed("telnet_codec", "greeting", withCuts(greeting, {}));
  // Cuts after a lone 255, between a verb and its option in the first and second commands, and at
  // 9 exactly between two commands.
  seed("telnet_codec", "greeting_cut", withCuts(greeting, {1, 2, 5, 9}));
  // Cut 6 falls inside the sub-negotiation, before its 01, and cut 7 just before the 255 that ends
  // it.
  seed("telnet_codec", "terminal_type",
       withCuts(iac + "\xfd\x18" + iac + "\xfa\x18\x01" + iac + "\xf0" + "Password: ", {6, 7}));
  // The cut at 2 parts the first doubled 255, so the codec must remember its first half across
  // reads.
  seed("telnet_codec", "doubled_255",
       withCuts("a" + iac + iac + "b" + iac + iac + iac + iac + "[router /]$ ", {2}));
  seed("telnet_codec", "sub_in_sub",
       withCuts(iac + "\xfa\x18" + iac + iac + "\x01" + iac + "\xfa\x18\x01" + iac + "\xf0", {}));
  // Two-byte commands, a sub-negotiation end with none open, then two refusals.
  seed("telnet_codec", "commands",
       withCuts(iac + "\xf1" + iac + "\xf9" + iac + "\xf0" + iac + "\xfe\x01" + iac + "\xfc\x19",
                {}));
  // No end mark ever comes, and both cuts fall among the x's. At over 512 bytes the stream skips
  // the target's byte-by-byte pass.
  seed("telnet_codec", "endless_sub",
       withCuts(iac + "\xfa\x18" + std::string(5000, 'x') + "login: ", {4096, 4100}));
  // The s suffix keeps the NULs; a plain literal would stop at the first.
  seed("telnet_codec", "nul_and_cr", withCuts("a\0b\rc\nd\r\n\0"s + iac + "\xfd\x01", {}));

  // The first byte: the point of the dialogue (0 nothing sent, 1 the user
  // name sent, 2 the password sent, 3 the shell up) plus 4 times where the
  // piece is cut into two reads; then the piece, a pause at each NUL.
  const auto dialogue = [](int point, int cut) {
    // The shift binds before the or: point 2 with cut 12 gives 2 | 48 = 50. Point needs the low
    // two bits, so cut can be at most 63.
    return std::string(1, static_cast<char>(point | cut << 2));
  };
  seed("login_dialogue", "login", dialogue(0, 7) + "router login: ");
  seed("login_dialogue", "password", dialogue(1, 3) + "\r\nPassword: ");
  // Offset 12 lies between "]" and "$".
  seed("login_dialogue", "prompt_cut_in_its_mark", dialogue(2, 12) + "\r\n[router /]$ ");
  seed("login_dialogue", "cursor_query", dialogue(2, 15) + "\r\n[router /]$ \x1b[6n");
  seed("login_dialogue", "coloured_root_prompt",
       dialogue(2, 20) + "\r\n\x1b[1;31mroot@gw\x1b[0m:~# \x1b[0m");
  seed("login_dialogue", "angle", dialogue(2, 4) + "BusyBox> ");
  seed("login_dialogue", "hash", dialogue(2, 1) + "router# ");
  // A window title sequence, itself cut after its first two bytes, stands before the question,
  // which ends in a tab instead of a space.
  seed("login_dialogue", "question_in_colour",
       dialogue(1, 9) + "admin\r\n\x1b]0;router\x07Password:\t");
  seed("login_dialogue", "empty_password", dialogue(1, 6) + "admin\r\n[router /]$ ");
  // One line holds both the word "password", cut after "pa", and a real prompt.
  seed("login_dialogue", "reminder_on_the_prompts_line",
       dialogue(2, 30) + "\r\nPlease change the default password! [router /]$ ");
  seed("login_dialogue", "banner", dialogue(2, 2) + "Last login: Mon\r\nLOGIN PASSWORD ]$ >");
  seed("login_dialogue", "greeting", dialogue(0, 20) + "Welcome to <router>\r\nPress Enter -> ");
  seed("login_dialogue", "question_inside", dialogue(0, 4) + "Password for admin"s + '\0');
  // "login" is broken twice here: by the cut after its "l" and by the pause after "log".
  seed("login_dialogue", "last_login_pausing",
       dialogue(2, 8) + "\r\nLast log\0in: \0Fri Dec 25 04:00:01 2026\r\n[router /]$ "s);
  seed("login_dialogue", "no_login",
       dialogue(0, 10) + "\r\nBusyBox v1.36 built-in shell\r\n/ # "s + '\0');
  seed("login_dialogue", "refused",
       dialogue(0, 14) +
           "router login: \0admin\r\nPassword: \0\r\nLogin incorrect\r\nrouter login: \0"s);
  seed("login_dialogue", "whole_dialogue",
       dialogue(0, 3) +
           "router login: \0admin\r\nPassword: \0\r\n[router /]$ \x1b[6n\0killall dial\r\n"
           "[router /]$ "s);
  seed("login_dialogue", "shell", dialogue(3, 5) + "New password: \r\nr2> ");
  seed("login_dialogue", "echo_after_prompt",
       dialogue(3, 11) + "[router /]$ killall pppd\r\n[router /]$ dial &\r\n");
  seed("login_dialogue", "long_line", dialogue(0, 60) + std::string(300, 'x') + "login: ");
  // The literal is split after \x9a because the "e" that follows is a hex digit and would be read
  // as part of the escape.
  seed("login_dialogue", "code_page",
       dialogue(1, 2) +
           "P\xf8ihl\xe1\x9a"
           "en\xed: \xff\x00]$"s);

  // Read size, the piece that showed the prompt, NUL, what came after the lines.
  seed("shell_progress", "busybox",
       "\x05\r\n[router /]$ \x1b[6n"s + '\0' +
           "killall dial\r\n[router /]$ killall pppd\r\n[router /]$ dial &\r\n[router /]$ "
           "\x1b[6n");
  seed("shell_progress", "one_prompt",
       "\x03[router /]$ "s + '\0' + "killall dial\r\nkillall pppd\r\ndial &\r\n[router /]$ ");
  seed("shell_progress", "no_echo_two_marks", "\x01Welcome\r\na>b>"s + '\0' + "a>b>a>b>a>b>");
  // 0x1f gives the largest read, 32 bytes. Only the first NUL separates; the later one belongs to
  // the stream.
  seed("shell_progress", "long_line", "\x1f]$"s + '\0' + std::string(600, 'x') + "\r\n\0 \t"s);

  // Goes between parameters only: a trailing one would add an empty parameter.
  const std::string nul(1, '\0');
  // Cut at the first dot only, "heslo.tajne.heslo" gives the key "heslo" and the value
  // "tajne.heslo".
  seed("split_param", "usual",
       "host.10.0.0.138" + nul + "uziv.root" + nul + "heslo.tajne.heslo" + nul + "pripoj");
  seed("split_param", "folded",
       "HOST.Router.Lan" + nul + "x.ODPOJ" + nul + "host." + nul + "." + nul + "odpoj");
  seed("split_param", "both", "host.pripoj" + nul + "uziv.odpoj" + nul + "--help");

  // Must be the place the targets use, or the sealed seeds would not open there.
  const settings::detail::ProtectionPlace place = fuzz_support::fixedProtectionPlace();
  const std::string sealed = settings::detail::protectPassword("heslo", place);
  const std::string sealedEmpty = settings::detail::protectPassword("", place);
  seed("protected_password", "sealed", sealed);
  seed("protected_password", "sealed_empty", sealedEmpty);
  seed("protected_password", "password", "\x01\x02\x03heslo"s);

  const std::vector<settings::NamedValue> usual = {
      {"Host", {settings::ValueType::String, "192.168.1.1"}},
      {"Jmeno", {settings::ValueType::String, "admin"}},
      {"Heslo", {settings::ValueType::Binary, sealed}}};
  seed("settings_file", "usual", settings::formatSettingsFile(usual));
  // The password is an empty one under protection, not an empty value.
  seed("settings_file", "empty_values",
       settings::formatSettingsFile({{"Host", {settings::ValueType::String, ""}},
                                     {"Jmeno", {settings::ValueType::String, ""}},
                                     {"Heslo", {settings::ValueType::Binary, sealedEmpty}}}));
  // Written by hand because the password is stored here as a string, not as protected binary; its
  // last byte, 0xff, is not valid UTF-8.
  seed("settings_file", "legacy_plain",
       "Host=string:" + hexOf("10.0.0.1") + "\nJmeno=string:" + hexOf("root") +
           "\nHeslo=string:" + hexOf("plain\xff") + "\n");
  // Each value has the other type than in the usual file, with a note line at the end.
  seed("settings_file", "wrong_types", "Host=binary:68\nJmeno=binary:75\nHeslo=string:\n# note\n");
  seed("settings_file", "cut", settings::formatSettingsFile(usual).substr(0, 40));
  return 0;
}
