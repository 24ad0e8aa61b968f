// Which files the program may load as its window: never one found through
// the library path or the working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/window_module_places.h"

namespace {

using app::windowModulePlaces;
using Places = std::vector<std::filesystem::path>;

TEST(WindowModulePlaces, BesideTheProgramThenItsPrivateFolder) {
  EXPECT_EQ(windowModulePlaces("/usr/bin", "libw.so", "../lib/x86_64-linux-gnu/ostrel-cdma"),
            (Places{"/usr/bin/libw.so", "/usr/lib/x86_64-linux-gnu/ostrel-cdma/libw.so"}));
}

TEST(WindowModulePlaces, NoneWhenTheProgramsFolderIsUnknownOrRelative) {
  for (const std::string folder : {"", "bin", "./bin"})
    EXPECT_EQ(windowModulePlaces(folder, "libw.so", "../lib/ostrel-cdma"), Places{}) << folder;
}

}  // namespace
