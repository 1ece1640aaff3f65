#include <gtest/gtest.h>

#include <climits>
#include <filesystem>

#include "engine/base/KeyValueStore.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;
using engtest::CapturedTrace;
using engtest::TempDir;

namespace {

class KeyValueStoreTest : public ::testing::Test {
 protected:
  TempDir dir;
  const std::string path = dir.file("settings.txt");
  CapturedTrace trace;
};

TEST_F(KeyValueStoreTest, UnsetKeysReadFalseAndZeroOrTheFallback) {
  KeyValueStore store(path);
  EXPECT_FALSE(store.getBool("sound"));
  EXPECT_EQ(store.getInteger("level"), 0);
  EXPECT_TRUE(store.getBool("sound", true));
  EXPECT_EQ(store.getInteger("level", 7), 7);
  EXPECT_TRUE(trace.logs().empty());
}

TEST_F(KeyValueStoreTest, FlushedValuesSurviveIntoANewInstance) {
  {
    KeyValueStore store(path);
    store.setBool("sound", true);
    store.setBool("music", false);
    store.setInteger("level", 3);
    store.setInteger("lowest", INT_MIN);
    store.setInteger("highest", INT_MAX);
    ASSERT_TRUE(store.flush());
  }
  KeyValueStore again(path);
  EXPECT_TRUE(again.getBool("sound"));
  EXPECT_FALSE(again.getBool("music", true));
  EXPECT_EQ(again.getInteger("level"), 3);
  EXPECT_EQ(again.getInteger("lowest"), INT_MIN);
  EXPECT_EQ(again.getInteger("highest"), INT_MAX);
  EXPECT_TRUE(trace.logs().empty());
}

TEST_F(KeyValueStoreTest, UnflushedWritesAreNotDurable) {
  {
    KeyValueStore store(path);
    store.setInteger("level", 3);
  }
  EXPECT_EQ(KeyValueStore(path).getInteger("level"), 0);
}

// Each write is reported with the value it wrote, in order, once it is flushed.
TEST_F(KeyValueStoreTest, FlushTracesEachWriteWithItsValue) {
  KeyValueStore store(path);
  store.setBool("sound", true);
  store.setInteger("level", 4);
  EXPECT_TRUE(trace.of("store").empty());  // nothing before the flush
  store.setBool("sound", false);
  ASSERT_TRUE(store.flush());
  EXPECT_EQ(trace.of("store"), (std::vector<std::string>{"sound=true", "level=4", "sound=false"}));
  ASSERT_TRUE(store.flush());  // nothing new: nothing traced
  EXPECT_EQ(trace.of("store").size(), 3u);
}

TEST_F(KeyValueStoreTest, AKillBetweenWriteAndRenameLeavesTheOldContents) {
  {
    KeyValueStore store(path);
    store.setInteger("level", 1);
    ASSERT_TRUE(store.flush());
  }
  const std::string before = engtest::readFile(path);
  {
    KeyValueStore store(path);
    store.setInteger("level", 2);
    store.setBool("sound", true);
    store.beforeReplace = [] { return false; };  // the process dies here
    EXPECT_FALSE(store.flush());
  }
  EXPECT_EQ(engtest::readFile(path), before);
  KeyValueStore after(path);
  EXPECT_EQ(after.getInteger("level"), 1);
  EXPECT_FALSE(after.getBool("sound"));
  EXPECT_EQ(trace.of("store"), std::vector<std::string>{"level=1"});
  EXPECT_TRUE(trace.logs().empty());

  // The leftover temporary file does not stand in the way of the next flush.
  after.setInteger("level", 5);
  ASSERT_TRUE(after.flush());
  EXPECT_EQ(KeyValueStore(path).getInteger("level"), 5);
}

TEST_F(KeyValueStoreTest, ADamagedFileIsSetAsideReportedOnceAndReadsEmpty) {
  struct Case {
    const char* name;
    std::string contents;
  };
  const Case cases[] = {
      {"truncated before the end line", "tarnwick-settings 1\nb sound 1\ni level 3\n"},
      {"truncated inside a line", "tarnwick-settings 1\nb sound 1\ni lev"},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 18)},
      {"empty", ""},
      {"bad value", "tarnwick-settings 1\ni level three\nend\n"},
      {"bool out of range", "tarnwick-settings 1\nb sound 2\nend\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedTrace local;
    engtest::writeFile(path, c.contents);
    {
      KeyValueStore store(path);
      EXPECT_FALSE(store.getBool("sound"));
      EXPECT_EQ(store.getInteger("level"), 0);
    }
    KeyValueStore again(path);  // the damaged file is out of the way: no second report
    ASSERT_EQ(local.logs().size(), 1u);
    EXPECT_NE(local.logs()[0].find("STORE: damaged settings file"), std::string::npos) << local.logs()[0];
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(engtest::readFile(path + ".damaged"), c.contents);

    again.setInteger("level", 2);  // and the store works again
    ASSERT_TRUE(again.flush());
    EXPECT_EQ(KeyValueStore(path).getInteger("level"), 2);
    std::filesystem::remove(path);
  }
}

TEST_F(KeyValueStoreTest, FlushIntoAnUnwritableDirectoryFailsAndKeepsTheValues) {
  engtest::writeFile(dir.file("plain-file"), "not a directory");
  KeyValueStore store(dir.file("plain-file/settings.txt"));
  store.setInteger("level", 3);
  EXPECT_FALSE(store.flush());
  EXPECT_EQ(store.getInteger("level"), 3);
  EXPECT_TRUE(trace.of("store").empty());
  ASSERT_EQ(trace.logs().size(), 1u);
  EXPECT_NE(trace.logs()[0].find("STORE: cannot write"), std::string::npos) << trace.logs()[0];
}

// Keys are single words; one that is not must not damage the file for every other key.
TEST_F(KeyValueStoreTest, AKeyThatIsNotOneWordIsRefusedAndTheFileStaysReadable) {
  {
    KeyValueStore store(path);
    store.setInteger("level", 3);
    store.setBool("two words", true);
    store.setInteger("line\nbreak", 1);
    store.setBool("", true);
    EXPECT_FALSE(store.getBool("two words"));
    ASSERT_TRUE(store.flush());
  }
  EXPECT_EQ(trace.logs().size(), 3u);
  EXPECT_EQ(trace.of("store"), std::vector<std::string>{"level=3"});
  KeyValueStore again(path);
  EXPECT_EQ(again.getInteger("level"), 3);
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

}  // namespace
