/*
 * Checks that asset names stay under their root directory and that reading them reports each
 * problem only once. The static name rule is tried on its own first, then through resolve,
 * readBytes and exists against real files in a temporary directory. A captured trace shows which
 * log lines those calls leave behind. The last test covers names built relative to another file,
 * which go through the same name rule.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/base/AssetPaths.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;
using engtest::CapturedTrace;
using engtest::TempDir;

namespace {

// Two dots count only as a whole path component, so "a..b.png" passes. "pictures/.." is refused
// although it climbs no higher than the root itself. Backslashes and drive letters are refused on
// every platform.
TEST(AssetPaths, NamesThatLeaveTheRootAreRefused) {
  struct Case {
    const char* name;
    bool safe;
  };
  const Case cases[] = {
      {"a.png", true},
      {"pictures/a.png", true},
      {"a..b.png", true},
      {"..hidden/a.png", true},
      {"", false},
      {"..", false},
      {"../a.png", false},
      {"pictures/../../a.png", false},
      {"pictures/..", false},
      {"/etc/passwd", false},
      {"\\windows\\a.png", false},
      {"pictures\\..\\..\\a.png", false},
      {"C:/a.png", false},
  };
  for (const Case& c : cases) EXPECT_EQ(AssetPaths::isSafeName(c.name), c.safe) << '"' << c.name << '"';
}

TEST(AssetPaths, ARefusedNameIsLoggedOnceAndNeverRead) {
  TempDir dir;
  // The target really exists, so a false result comes from the refusal and not from a missing
  // file.
  engtest::writeFile(dir.file("secret.txt"), "outside");
  std::filesystem::create_directory(dir.file("root"));
  AssetPaths assets(dir.file("root"));
  CapturedTrace trace;
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(assets.resolve("../secret.txt"));
    EXPECT_FALSE(assets.readBytes("../secret.txt"));
    EXPECT_FALSE(assets.exists("../secret.txt"));
    EXPECT_FALSE(assets.readBytes(dir.file("secret.txt")));  // absolute
  }
  // Twelve calls leave two lines, one per distinct name, in the order the names were first
  // refused.
  EXPECT_EQ(trace.logs(), (std::vector<std::string>{
                              "ASSET: refused name outside the asset root: ../secret.txt",
                              "ASSET: refused name outside the asset root: " + dir.file("secret.txt"),
                          }));
}

TEST(AssetPaths, FilesAreReadUnderTheRootAndMissingOnesLoggedOncePerName) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("pictures"));
  // The explicit length keeps the leading zero byte, which would otherwise end the string at once.
  const std::string bytes("\x00\x01png\xff", 6);
  engtest::writeFile(dir.file("pictures/a.png"), bytes);
  AssetPaths assets(dir.path().substr(0, dir.path().size() - 1));  // no trailing separator
  CapturedTrace trace;

  EXPECT_EQ(assets.resolve("pictures/a.png"), dir.file("pictures/a.png"));
  EXPECT_TRUE(assets.exists("pictures/a.png"));
  const auto read = assets.readBytes("pictures/a.png");
  ASSERT_TRUE(read);
  EXPECT_EQ(std::string(read->begin(), read->end()), bytes);

  for (int i = 0; i < 2; ++i) {
    EXPECT_FALSE(assets.exists("pictures/b.png"));
    EXPECT_FALSE(assets.readBytes("pictures/b.png"));
    EXPECT_FALSE(assets.exists("pictures"));  // a directory is no asset
    EXPECT_FALSE(assets.readBytes("pictures"));
  }
  EXPECT_EQ(trace.logs(), (std::vector<std::string>{"ASSET: missing file: pictures/b.png",
                                                    "ASSET: missing file: pictures"}));
}

TEST(AssetPaths, SiblingNamesAreRelativeToTheNamingFile) {
  EXPECT_EQ(AssetPaths::siblingName("particles/fire.plist", "fire.png"), "particles/fire.png");
  EXPECT_EQ(AssetPaths::siblingName("fire.plist", "fire.png"), "fire.png");
  // One folder down and two steps up ends outside the root, so a joined name still has to pass
  // isSafeName.
  EXPECT_FALSE(AssetPaths::isSafeName(AssetPaths::siblingName("particles/fire.plist", "../../x.png")));
}

}  // namespace
