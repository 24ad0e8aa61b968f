// Protected bytes: one format byte, a random XChaCha20 nonce, then the
// password encrypted and authenticated with XChaCha20-Poly1305.
// Key = BLAKE2b keyed by the user's random key file over the machine id, so
// both the user's key file and this machine are needed to open it.
#include "settings/password_protection_linux.h"

#include <sodium.h>

#include <array>

#include "settings/password_protection.h"
#include "settings/settings.h"
#include "settings/settings_files_unix.h"

namespace settings::detail {
namespace fs = std::filesystem;
namespace {

constexpr unsigned char kFormat = 1;
// Its own literal, not made from the program's name: every stored password
// is sealed with a key derived from these very bytes.
constexpr std::string_view kContext = "Ostrel_CDMA password key 1";
constexpr std::size_t kKeyBytes = crypto_aead_xchacha20poly1305_ietf_KEYBYTES;
constexpr std::size_t kNonceBytes = crypto_aead_xchacha20poly1305_ietf_NPUBBYTES;
constexpr std::size_t kTagBytes = crypto_aead_xchacha20poly1305_ietf_ABYTES;
constexpr std::size_t kHeaderBytes = 1 + kNonceBytes;

static_assert(kKeyBytes == 32);

const unsigned char* bytes(std::string_view s) {
  return reinterpret_cast<const unsigned char*>(s.data());
}

void initSodium() {
  static const bool ready = sodium_init() >= 0;
  if (!ready) throw SettingsError("Nelze spustit šifrování hesla (libsodium).");
}

// Key material wiped when it goes out of scope.
struct SecretKey {
  std::array<unsigned char, kKeyBytes> bytes{};
  SecretKey() = default;
  SecretKey(const SecretKey&) = delete;
  SecretKey& operator=(const SecretKey&) = delete;
  ~SecretKey() { sodium_memzero(bytes.data(), bytes.size()); }
};

std::string machineId(const ProtectionPlace& place) {
  for (const fs::path& file : place.machineIdFiles) {
    std::optional<std::string> id;
    try {
      id = readWholeFile(file, "Soubor", Owner::Anyone);
    } catch (const SettingsError&) {
      continue;
    }
    if (!id) continue;
    while (!id->empty() && (id->back() == '\n' || id->back() == ' ' || id->back() == '\r'))
      id->pop_back();
    if (!id->empty()) return *id;
  }
  // No machine id (some containers have none): the user's key alone guards it.
  return {};
}

void deriveKey(std::string_view userKey, const ProtectionPlace& place, SecretKey& key) {
  std::string input(kContext);
  input.push_back('\0');
  input += machineId(place);
  crypto_generichash(key.bytes.data(), key.bytes.size(), bytes(input), input.size(), bytes(userKey),
                     userKey.size());
}

std::string damagedKeyMessage(const fs::path& file) {
  return "Klíč k uloženému heslu je poškozený: " + file.string();
}

constexpr std::string_view kKeyWhat = "Klíč k uloženému heslu";

// The key into `key`, or false when there is none; its folder and the
// file must be the user's own, or another user could have put their key in
// place. The copy read is moved, not copied, into `key`.
bool readUserKey(const ProtectionPlace& place, WipedText& key) {
  checkOwnFolder(place.keyFile.parent_path());
  std::optional<std::string> read = readWholeFile(place.keyFile, kKeyWhat);
  if (!read) return false;
  std::swap(key.bytes, *read);
  wipeSecret(*read);
  return true;
}

// The user's key into `key`, made on first use.
void userKeyForProtecting(const ProtectionPlace& place, WipedText& key) {
  if (!readUserKey(place, key)) {
    key.bytes.assign(kKeyBytes, '\0');
    randombytes_buf(key.bytes.data(), key.bytes.size());
    const bool made = asSettingsError([&] {
      platform::makeFolders(place.keyFile.parent_path().string());
      return platform::writeFile(place.keyFile.string(), key.bytes, platform::IfExists::Keep);
    });
    if (made) return;
    wipeSecret(key.bytes);
    // another run made it just now
    if (!readUserKey(place, key)) throw SettingsError(damagedKeyMessage(place.keyFile));
  }
  if (key.bytes.size() != kKeyBytes) throw SettingsError(damagedKeyMessage(place.keyFile));
}

}  // namespace

void wipeSecret(std::string& bytes) {
  bytes.resize(bytes.capacity());  // no new buffer: the capacity is there
  sodium_memzero(bytes.data(), bytes.size());
  bytes.clear();
}

ProtectionPlace defaultProtectionPlace() {
  return {settingsFolder() / "key", {"/etc/machine-id", "/var/lib/dbus/machine-id"}};
}

std::string protectPassword(std::string_view clear, const ProtectionPlace& place) {
  initSodium();
  SecretKey key;
  {
    WipedText userKey;
    userKeyForProtecting(place, userKey);
    deriveKey(userKey.bytes, place, key);
  }

  std::string out(kHeaderBytes + clear.size() + kTagBytes, '\0');
  auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
  outBytes[0] = kFormat;
  randombytes_buf(outBytes + 1, kNonceBytes);
  unsigned long long written = 0;
  crypto_aead_xchacha20poly1305_ietf_encrypt(outBytes + kHeaderBytes, &written, bytes(clear),
                                             clear.size(), bytes(kContext), kContext.size(),
                                             nullptr, outBytes + 1, key.bytes.data());
  out.resize(kHeaderBytes + written);
  return out;
}

std::string unprotectPassword(std::string_view protectedBytes, const ProtectionPlace& place) {
  initSodium();
  if (protectedBytes.size() < kHeaderBytes + kTagBytes ||
      static_cast<unsigned char>(protectedBytes[0]) != kFormat)
    throw SettingsError("Uložené heslo je poškozené.");

  SecretKey key;
  {
    WipedText userKey;
    if (!readUserKey(place, userKey))
      throw SettingsError("Uložené heslo nelze odšifrovat: chybí klíč " + place.keyFile.string() +
                          ".");
    if (userKey.bytes.size() != kKeyBytes) throw SettingsError(damagedKeyMessage(place.keyFile));
    deriveKey(userKey.bytes, place, key);
  }

  const std::string_view sealed = protectedBytes.substr(kHeaderBytes);
  std::string clear(sealed.size() - kTagBytes, '\0');
  unsigned long long length = 0;
  if (crypto_aead_xchacha20poly1305_ietf_decrypt(reinterpret_cast<unsigned char*>(clear.data()),
                                                 &length, nullptr, bytes(sealed), sealed.size(),
                                                 bytes(kContext), kContext.size(),
                                                 bytes(protectedBytes) + 1, key.bytes.data()) != 0)
    throw SettingsError(
        "Uložené heslo nelze odšifrovat: je poškozené, nebo bylo uloženo jiným uživatelem či na "
        "jiném počítači.");
  clear.resize(length);
  return clear;
}

}  // namespace settings::detail

namespace settings {

std::string protectPassword(std::string_view clear) {
  return detail::protectPassword(clear, detail::defaultProtectionPlace());
}

std::string unprotectPassword(std::string_view protectedBytes) {
  return detail::unprotectPassword(protectedBytes, detail::defaultProtectionPlace());
}

}  // namespace settings
