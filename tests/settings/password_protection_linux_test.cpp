/*
 * Checks that a password sealed with protectPassword opens only with the same key file and machine
 * id, and that wipeSecret clears a string in place. Tests of the sealing build a ProtectionPlace
 * from one temporary folder, seal a password there, then change the bytes, the key or the machine
 * id and try to open it. The first seal in a place makes the key file that later calls share, so
 * the order of calls within a test matters. Refusals are checked by their message as well as by
 * their type.
 */
#include "settings/password_protection_linux.h"

#include <gtest/gtest.h>

#include "settings_temp_folder.h"
#include "settings/settings.h"

using namespace std::string_literals;

namespace settings::detail {
namespace {

namespace fs = std::filesystem;
using testing_support::permsOf;
using testing_support::readFile;
using testing_support::TempFolder;
using testing_support::writeFile;

// Every byte of the buffer, also those past the size a shorter value left.
TEST(WipeSecret, ZeroesTheWholeBufferAndEmptiesIt) {
  for (const std::string& secret : {std::string(32, 'k'), "short"s, std::string(1000, 'x')}) {
    // "short" becomes "shortshort" and is cut to 5: the new terminator overwrites index 5, and
    // "hort" stays at 6 to 9 for the wipe to find.
    std::string bytes = secret + secret;
    bytes.resize(secret.size());  // the rest of the old value stays behind the size
    const std::size_t capacity = bytes.capacity();
    const char* buffer = bytes.data();
    wipeSecret(bytes);
    EXPECT_TRUE(bytes.empty());
    // Must stop the test on failure: the last check reads through the old pointer, which would
    // dangle if the string had moved to another buffer.
    ASSERT_EQ(bytes.data(), buffer) << "the buffer was given back before it was wiped";
    EXPECT_EQ(bytes.capacity(), capacity);
    EXPECT_EQ(std::string(buffer, capacity), std::string(capacity, '\0')) << secret.size();
  }
}

class PasswordProtection : public testing::Test {
 protected:
  void SetUp() override {
    writeFile(machineA, "0123456789abcdef0123456789abcdef\n");
    writeFile(machineB, "fedcba9876543210fedcba9876543210\n");
  }

  // The first id file is never created, so it has to be passed over to reach machineId. The key's
  // folder does not exist yet either.
  ProtectionPlace place(const fs::path& machineId) const {
    return {temp.path() / "cfg" / "Ostrel_CDMA" / "key", {temp.path() / "absent-id", machineId}};
  }

  // Expects unprotecting to fail with a message that contains `part`.
  void expectRefused(const std::string& bytes, const ProtectionPlace& where,
                     const std::string& part = "heslo") const {
    // Only a SettingsError counts as a refusal; another exception escapes and fails the test.
    try {
      const std::string clear = unprotectPassword(bytes, where);
      ADD_FAILURE() << "unprotected to \"" << clear << "\"";
    } catch (const SettingsError& e) {
      EXPECT_NE(std::string(e.what()).find(part), std::string::npos) << e.what();
    }
  }

  // Declared before the two paths, which are initialised from it.
  TempFolder temp;
  fs::path machineA = temp.path() / "machine-a";
  fs::path machineB = temp.path() / "machine-b";
};

TEST_F(PasswordProtection, RoundTrips) {
  const ProtectionPlace here = place(machineA);
  // The s suffix keeps the embedded zero: "a\0b\n="s has 5 bytes, while a plain literal would end
  // after the "a".
  for (const std::string& password :
       {""s, "admin"s, "\xff"s, "P\xf8\xedli\x9a \x9elu\x9dou\xe8k\xfd"s, "a\0b\n="s,
        std::string(1000, 'x')}) {
    EXPECT_EQ(unprotectPassword(protectPassword(password, here), here), password);
  }
}

TEST_F(PasswordProtection, BytesHoldNoTraceOfThePasswordAndDifferEachTime) {
  const ProtectionPlace here = place(machineA);
  const std::string password = "SecretPassword123";
  const std::string first = protectPassword(password, here);
  const std::string second = protectPassword(password, here);
  EXPECT_NE(first, second) << "a fresh nonce each time";
  for (const std::string& bytes : {first, second}) {
    EXPECT_EQ(bytes.find(password), std::string::npos);
    EXPECT_EQ(bytes.find("Secret"), std::string::npos);
  }
}

TEST_F(PasswordProtection, KeyIsMadeOnceForTheUserOnly) {
  const ProtectionPlace here = place(machineA);
  const std::string bytes = protectPassword("pw", here);
  ASSERT_TRUE(fs::is_regular_file(here.keyFile));
  EXPECT_EQ(permsOf(here.keyFile), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(permsOf(here.keyFile.parent_path()), fs::perms::owner_all);
  const std::string key = readFile(here.keyFile);
  EXPECT_EQ(key.size(), 32u);
  protectPassword("other", here);
  EXPECT_EQ(readFile(here.keyFile), key) << "an existing key is kept";
  EXPECT_EQ(unprotectPassword(bytes, here), "pw");
  // The key is the folder's single entry, even after two seals.
  EXPECT_EQ(
      std::distance(fs::directory_iterator(here.keyFile.parent_path()), fs::directory_iterator()),
      1)
      << "no temporary files left";
}

TEST_F(PasswordProtection, AnyChangedByteIsRefused) {
  const ProtectionPlace here = place(machineA);
  const std::string bytes = protectPassword("password", here);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    std::string tampered = bytes;
    // Flipping the lowest bit always gives a different byte, for example 0x61 becomes 0x60.
    tampered[i] = static_cast<char>(tampered[i] ^ 0x01);
    SCOPED_TRACE(i);
    expectRefused(tampered, here);
  }
}

TEST_F(PasswordProtection, CutOrExtendedBytesAreRefused) {
  const ProtectionPlace here = place(machineA);
  const std::string bytes = protectPassword("password", here);
  // Lengths run from 0, the empty string, to one byte short of the whole.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    SCOPED_TRACE(n);
    expectRefused(bytes.substr(0, n), here);
  }
  expectRefused(bytes + "x", here);
}

TEST_F(PasswordProtection, AnotherMachineCannotOpenIt) {
  const std::string bytes = protectPassword("password", place(machineA));
  // Both places share one key file, so the machine id alone causes this refusal.
  expectRefused(bytes, place(machineB), "jiném počítači");
}

TEST_F(PasswordProtection, WithoutAnyMachineIdTheUserKeyStillGuardsIt) {
  const ProtectionPlace noId = place(temp.path() / "also-absent");
  const std::string bytes = protectPassword("password", noId);
  EXPECT_EQ(unprotectPassword(bytes, noId), "password");
  // The key is unchanged, but an id can now be read where there was none at sealing.
  expectRefused(bytes, place(machineA));
}

TEST_F(PasswordProtection, AnotherUsersKeyCannotOpenIt) {
  const std::string bytes = protectPassword("password", place(machineA));
  ProtectionPlace otherUser = place(machineA);
  otherUser.keyFile = temp.path() / "other-user" / "key";
  // Called for its side effect of making the other key; without it the refusal would come from a
  // missing file.
  protectPassword("theirs", otherUser);
  expectRefused(bytes, otherUser);
}

TEST_F(PasswordProtection, MissingOrDamagedKeyIsAnErrorNotANewKey) {
  const ProtectionPlace here = place(machineA);
  const std::string bytes = protectPassword("password", here);
  const std::string key = readFile(here.keyFile);

  fs::remove(here.keyFile);
  expectRefused(bytes, here, "chybí klíč");
  EXPECT_FALSE(fs::exists(here.keyFile)) << "unprotecting must not make a key";

  std::string replaced = key;
  // Still 32 bytes long, so the length cannot give the changed key away.
  replaced[0] = static_cast<char>(replaced[0] ^ 0x80);
  writeFile(here.keyFile, replaced);
  expectRefused(bytes, here);

  // One byte short of the 32 a key has, which gets a message of its own.
  writeFile(here.keyFile, key.substr(0, 31));
  expectRefused(bytes, here, "poškozený");
  EXPECT_THROW(protectPassword("new", here), SettingsError) << "a damaged key is not replaced";
}

TEST_F(PasswordProtection, KeyThatCannotBeMadeIsAnError) {
  ProtectionPlace here = place(machineA);
  writeFile(temp.path() / "file", "not a folder");
  // A regular file stands where a parent folder is needed, so creating the folder fails even for
  // root, whom permissions would not stop.
  here.keyFile = temp.path() / "file" / "Ostrel_CDMA" / "key";
  EXPECT_THROW(protectPassword("pw", here), SettingsError);
}

}  // namespace
}  // namespace settings::detail
