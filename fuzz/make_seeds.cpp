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
#include "settings/settings_file_format.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// main sets this before the first seed call, and seed builds each path from it.
fs::path root;

void seed(const std::string& target, const std::string& name, const std::string& bytes) {
  const fs::path folder = root / "corpus" / target;
  fs::create_directories(folder);
  // An existing seed of this name is overwritten, one under another name stays. Binary mode keeps
  // bytes such as \r\n exactly as given.
  std::ofstream(folder / name, std::ios::binary) << bytes;
}

// The codec target takes its read boundaries from the input's end: one byte
// for their count, then two bytes for each.
std::string withCuts(const std::string& stream, const std::vector<std::uint16_t>& cuts) {
  std::string out = stream;
  // FuzzedDataProvider takes integers from the end, last byte first and high byte first, so the
  // cuts go in backwards with the low byte first. Cuts {1, 2} append 02 00 01 00 02: the reader
  // gets the count 2, then 1, then 2.
  for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
    out.push_back(static_cast<char>(*it & 0xff));
    out.push_back(static_cast<char>(*it >> 8));
  }
  // The target takes this byte modulo 17, so at most 16 cuts keep their count.
  out.push_back(static_cast<char>(cuts.size()));
  return out;
}

std::string hexOf(std::string_view bytes) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // A plain char may be signed: 0xff would become -1 and index outside digits. 'h' (0x68) gives
    // "68".
    const auto b = static_cast<unsigned char>(c);
    out += digits[b >> 4];
    out += digits[b & 15];
  }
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
  // Cuts 1 and 2 split the first three-byte command after its 255 and after its verb, 5 splits the
  // second before its option, and 9 falls between two commands.
  seed("telnet_codec", "greeting_cut", withCuts(greeting, {1, 2, 5, 9}));
  seed("telnet_codec", "terminal_type",
       withCuts(iac + "\xfa\x18\x01" + iac + "\xf0" + "Password: ", {3, 4}));
  // Cut 2 falls between the two bytes of the first doubled 255.
  seed("telnet_codec", "doubled_255",
       withCuts("a" + iac + iac + "b" + iac + iac + iac + iac + "[router /]$ ", {2}));
  seed("telnet_codec", "sub_in_sub",
       withCuts(iac + "\xfa\x18" + iac + iac + "\x01" + iac + "\xfa\x18\x01" + iac + "\xf0", {}));
  seed("telnet_codec", "commands",
       withCuts(iac + "\xf1" + iac + "\xf9" + iac + "\xf0" + iac + "\xfe\x01" + iac + "\xfc\x19",
                {}));
  // The sub-negotiation is never closed, so "login: " arrives while it is still open.
  seed("telnet_codec", "endless_sub",
       withCuts(iac + "\xfa\x18" + std::string(5000, 'x') + "login: ", {4096, 4100}));
  // The s suffix keeps the NUL bytes; a plain literal would end at the first one.
  seed("telnet_codec", "nul_and_cr", withCuts("a\0b\rc\nd\r\n\0"s + iac + "\xfd\x01", {}));

  // The point of the dialogue and the cut (the first byte), then the piece.
  seed("reply_scanner", "login", "\x00router login: "s);
  // The target takes the phase as byte % 3 and the cut as byte / 3: 3 gives phase 0 and a cut
  // after the \r.
  seed("reply_scanner", "password", "\x03\r\nPassword: ");
  seed("reply_scanner", "prompt", "\x01[router /]$ ");
  // The literal is split because a hex escape takes every hex digit that follows, and the B of
  // BusyBox is one.
  seed("reply_scanner", "angle",
       "\x04"
       "BusyBox> ");
  seed("reply_scanner", "hash", "\x01router# ");
  // 7 gives phase 1, the password already sent, and a cut after two bytes.
  seed("reply_scanner", "banner", "\x07Last login: Mon\r\nLOGIN PASSWORD ]$ >");
  seed("reply_scanner", "greeting", "\x00Welcome to <router>\r\nPress Enter -> "s);
  seed("reply_scanner", "shell", "\x02New password: \r\nr2> ");
  seed("reply_scanner", "code_page",
       "\x01P\xf8ihl\xe1\x9a"
       "en\xed: \xff\x00]$"s);

  // Read size, the piece that showed the prompt, NUL, what came after the lines.
  seed("shell_progress", "busybox",
       "\x05\r\n[router /]$ \x1b[6n"s + '\0' +
           "killall dial\r\n[router /]$ killall pppd\r\n[router /]$ dial &\r\n[router /]$ "
           "\x1b[6n");
  seed("shell_progress", "one_prompt",
       "\x03[router /]$ "s + '\0' + "killall dial\r\nkillall pppd\r\ndial &\r\n[router /]$ ");
  // Reads are 1 + first byte % 32 long, here 2, so each "a>b>" after the NUL arrives in two
  // halves.
  seed("shell_progress", "no_echo_two_marks", "\x01Welcome\r\na>b>"s + '\0' + "a>b>a>b>a>b>");
  // 0x1f gives 32, the longest read the target makes.
  seed("shell_progress", "long_line", "\x1f]$"s + '\0' + std::string(600, 'x') + "\r\n\0 \t"s);

  // Built by count, since a string made from the literal "\0" would be empty.
  const std::string nul(1, '\0');
  // Three separators make four parameters. Cut at its first ".", the third has the key "heslo" and
  // the value "tajne.heslo".
  seed("split_param", "usual",
       "host.10.0.0.138" + nul + "uziv.root" + nul + "heslo.tajne.heslo" + nul + "pripoj");
  seed("split_param", "folded",
       "HOST.Router.Lan" + nul + "x.ODPOJ" + nul + "host." + nul + "." + nul + "odpoj");
  seed("split_param", "both", "host.pripoj" + nul + "uziv.odpoj" + nul + "--help");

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
  seed("settings_file", "empty_values",
       settings::formatSettingsFile({{"Host", {settings::ValueType::String, ""}},
                                     {"Jmeno", {settings::ValueType::String, ""}},
                                     {"Heslo", {settings::ValueType::Binary, sealedEmpty}}}));
  // The password is stored here as a string, not as protected binary, and its last byte, 0xff, is
  // not valid UTF-8.
  seed("settings_file", "legacy_plain",
       "Host=string:" + hexOf("10.0.0.1") + "\nJmeno=string:" + hexOf("root") +
           "\nHeslo=string:" + hexOf("plain\xff") + "\n");
  // Host and Jmeno carry the type binary and Heslo the type string, the reverse of the usual file.
  seed("settings_file", "wrong_types", "Host=binary:68\nJmeno=binary:75\nHeslo=string:\n# note\n");
  seed("settings_file", "cut", settings::formatSettingsFile(usual).substr(0, 40));
  return 0;
}
