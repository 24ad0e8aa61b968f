// After a power cut a stored login, its key or a transcript must be the old
// file or the new one, never an empty file under the new name: the written
// file is flushed before it is given its name, and the folder after.
//
// This program is linked with the system's flush and naming calls wrapped
// (-Wl,--wrap), so each call the writers make is recorded with what it
// touched before it is passed on.
#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/settings_unix.h"
#include "settings_temp_folder.h"
#include "transcript/transcript_writer.h"

namespace {

namespace fs = std::filesystem;

struct Inode {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const Inode&) const = default;
};

struct Call {
  enum Kind { Flush, Name } kind;
  Inode inode;          // what was flushed, or the file being named
  bool folder = false;  // a flushed folder
  off_t size = 0;       // a flushed file's size then
  std::string target;   // the name given
  bool succeeded = false;
};

bool recording = false;
std::vector<Call> calls;

Inode inodeOf(const struct stat& st) { return {st.st_dev, st.st_ino}; }

void recordFlush(int fd, int result) {
  struct stat st {};
  if (!recording || ::fstat(fd, &st) != 0) return;
  calls.push_back({Call::Flush, inodeOf(st), S_ISDIR(st.st_mode), st.st_size, {}, result == 0});
}

// Made before the real call, while the source still has its old name;
// `statFlags` find the source as the call does.
std::optional<Call> nameCall(int fromFd, const char* from, int toFd, const char* to,
                             int statFlags = AT_SYMLINK_NOFOLLOW) {
  struct stat st {};
  if (!recording || ::fstatat(fromFd, from, &st, statFlags) != 0) return {};
  fs::path target = to;
  if (toFd != AT_FDCWD && target.is_relative())
    target = fs::read_symlink("/proc/self/fd/" + std::to_string(toFd)) / target;
  return Call{Call::Name, inodeOf(st), false, 0, target.string(), false};
}

int recordName(std::optional<Call> call, int result) {
  if (call) {
    call->succeeded = result == 0;
    calls.push_back(*call);
  }
  return result;
}

}  // namespace

extern "C" {
int __real_fsync(int fd);
int __real_fdatasync(int fd);
int __real_rename(const char* from, const char* to);
int __real_renameat(int fromFd, const char* from, int toFd, const char* to);
int __real_renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned flags);
int __real_link(const char* from, const char* to);
int __real_linkat(int fromFd, const char* from, int toFd, const char* to, int flags);

int __wrap_fsync(int fd) {
  const int result = __real_fsync(fd);
  recordFlush(fd, result);
  return result;
}
int __wrap_fdatasync(int fd) {
  const int result = __real_fdatasync(fd);
  recordFlush(fd, result);
  return result;
}
int __wrap_rename(const char* from, const char* to) {
  auto call = nameCall(AT_FDCWD, from, AT_FDCWD, to);
  return recordName(std::move(call), __real_rename(from, to));
}
int __wrap_renameat(int fromFd, const char* from, int toFd, const char* to) {
  auto call = nameCall(fromFd, from, toFd, to);
  return recordName(std::move(call), __real_renameat(fromFd, from, toFd, to));
}
int __wrap_renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned flags) {
  auto call = nameCall(fromFd, from, toFd, to);
  return recordName(std::move(call), __real_renameat2(fromFd, from, toFd, to, flags));
}
int __wrap_link(const char* from, const char* to) {
  auto call = nameCall(AT_FDCWD, from, AT_FDCWD, to);
  return recordName(std::move(call), __real_link(from, to));
}
int __wrap_linkat(int fromFd, const char* from, int toFd, const char* to, int flags) {
  const int follow = flags & AT_SYMLINK_FOLLOW ? 0 : AT_SYMLINK_NOFOLLOW;
  auto call = nameCall(fromFd, from, toFd, to, follow | (flags & AT_EMPTY_PATH));
  return recordName(std::move(call), __real_linkat(fromFd, from, toFd, to, flags));
}
}

namespace {

using settings::testing_support::TempFolder;

Inode inodeAt(const fs::path& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
  return {st.st_dev, st.st_ino};
}

// `file` got its name from the call that named it last, after its whole
// bytes were flushed, and its folder was flushed after that.
void expectDurable(const fs::path& file) {
  SCOPED_TRACE(file.string());
  const Inode written = inodeAt(file);
  std::size_t named = calls.size();
  for (std::size_t i = 0; i < calls.size(); ++i)
    if (calls[i].kind == Call::Name && calls[i].succeeded && calls[i].target == file.string())
      named = i;
  ASSERT_LT(named, calls.size()) << "no call gave the file its name";
  ASSERT_EQ(calls[named].inode, written) << "the file named is not the one found there";

  bool flushed = false;
  for (std::size_t i = 0; i < named; ++i)
    flushed |= calls[i].kind == Call::Flush && calls[i].succeeded && calls[i].inode == written &&
               calls[i].size == static_cast<off_t>(fs::file_size(file));
  EXPECT_TRUE(flushed) << "the file's bytes were not flushed before it was named";

  const Inode folder = inodeAt(file.parent_path());
  bool folderFlushed = false;
  for (std::size_t i = named + 1; i < calls.size(); ++i)
    folderFlushed |= calls[i].kind == Call::Flush && calls[i].folder && calls[i].inode == folder;
  EXPECT_TRUE(folderFlushed) << "the folder was not flushed after the file was named";
}

struct WriteCase {
  const char* what;
  // Writes in `root` (recording on); returns the files that must have been
  // written durably.
  std::function<std::vector<fs::path>(const fs::path& root)> write;
};

void PrintTo(const WriteCase& c, std::ostream* os) { *os << c.what; }

settings::detail::SettingsPlace placeIn(const fs::path& root) {
  return {root / "Ostrel_CDMA" / "settings", {root / "Ostrel_CDMA" / "key", {}}};
}

std::vector<fs::path> transcriptIn(const fs::path& root) {
  const std::string program = (root / "program").string() + "/";
  fs::create_directories(program);
  return {transcript::writeTranscript("login: ", {program, ""}, "21.12.2009 14:05:33").path};
}

class DurableWrite : public testing::TestWithParam<WriteCase> {
 protected:
  void TearDown() override {
    recording = false;
    calls.clear();
  }
  TempFolder temp;
};

TEST_P(DurableWrite, FlushesTheFileThenNamesItThenFlushesTheFolder) {
  calls.clear();
  recording = true;
  const std::vector<fs::path> files = GetParam().write(temp.path());
  recording = false;
  for (const fs::path& file : files) expectDurable(file);
}

INSTANTIATE_TEST_SUITE_P(
    Writers, DurableWrite,
    testing::Values(
        // The key is given its name only where none is (a link), the
        // settings replace what was there (a rename).
        WriteCase{"first_store",
                  [](const fs::path& root) {
                    settings::detail::storeLogin({"h", "u", "p"}, placeIn(root));
                    return std::vector{placeIn(root).file, placeIn(root).protection.keyFile};
                  }},
        WriteCase{"later_store",
                  [](const fs::path& root) {
                    recording = false;
                    settings::detail::storeLogin({"old", "u", "p"}, placeIn(root));
                    recording = true;
                    settings::detail::storeLogin({"new", "u", "p"}, placeIn(root));
                    return std::vector{placeIn(root).file};
                  }},
        WriteCase{"transcript", transcriptIn},
        // The first name is taken: the next number's.
        WriteCase{"transcript_of_the_same_second",
                  [](const fs::path& root) {
                    recording = false;
                    transcriptIn(root);
                    recording = true;
                    return transcriptIn(root);
                  }}),
    [](const testing::TestParamInfo<WriteCase>& test) { return std::string(test.param.what); });

}  // namespace
