#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>

#include "engine/base/KeyValueStore.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;
using engtest::CapturedTrace;
using engtest::TempDir;

namespace {

// Run in a forked child. As root every file is readable, so it gives up root first to meet a
// real EACCES; the store must then stay in memory and write nothing.
bool openUnreadableAsAnotherUser(const std::string& path) {
  if (::geteuid() == 0 && ::setresuid(65534, 65534, 65534) != 0) return false;
  CapturedTrace local;
  KeyValueStore store(path);
  store.setInteger("Level", 0);
  const bool flushed = store.flush();
  return store.isMemoryOnly() && !flushed && store.getInteger("Level") == 0 && local.logs().size() == 1 &&
         local.of("store").empty();
}

// Run in a forked child: the file-size limit makes the write fail part-way, a real disk fault.
bool flushBeyondTheFileSizeLimit(const std::string& path) {
  ::signal(SIGXFSZ, SIG_IGN);
  const rlimit small{8, 8};
  ::setrlimit(RLIMIT_FSIZE, &small);
  CapturedTrace local;
  KeyValueStore store(path);
  store.setInteger("level", 2);
  return !store.flush() && local.of("store").empty() && local.logs().size() == 1 &&
         local.logs()[0].find("cannot write") != std::string::npos;
}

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

// A damaged file keeps every complete entry it holds; a copy of it is kept aside and it is
// reported once.
TEST_F(KeyValueStoreTest, ADamagedFileKeepsItsCompleteEntriesAndACopyIsKeptAside) {
  struct Case {
    const char* name;
    std::string contents;
    bool sound;
    int level;
  };
  const Case cases[] = {
      {"no end line", "tarnwick-settings 1\nb sound 1\ni level 5\n", true, 5},
      {"truncated inside a line", "tarnwick-settings 1\nb sound 1\ni level 12", true, 0},
      {"garbage", std::string("\x89PNG\r\n\x1a\n\0\0garbage", 18), false, 0},
      {"empty", "", false, 0},
      {"bad value", "tarnwick-settings 1\nb sound 1\ni level three\nend\n", true, 0},
      {"bool out of range", "tarnwick-settings 1\nb sound 2\ni level 4\nend\n", false, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedTrace local;
    engtest::writeFile(path, c.contents);
    {
      KeyValueStore store(path);
      EXPECT_EQ(store.getBool("sound"), c.sound);
      EXPECT_EQ(store.getInteger("level"), c.level);
    }
    KeyValueStore again(path);  // what was saved is on disk: no second report
    EXPECT_EQ(again.getInteger("level"), c.level);
    ASSERT_EQ(local.logs().size(), 1u);
    EXPECT_NE(local.logs()[0].find("STORE: damaged settings file"), std::string::npos) << local.logs()[0];
    EXPECT_EQ(engtest::readFile(path + ".damaged"), c.contents);

    again.setInteger("level", 2);  // and the store works again
    ASSERT_TRUE(again.flush());
    EXPECT_EQ(KeyValueStore(path).getInteger("level"), 2);
    std::filesystem::remove(path);
    std::filesystem::remove(path + ".damaged");
  }
}

TEST_F(KeyValueStoreTest, CrlfLineEndsReadInFull) {
  engtest::writeFile(path, "tarnwick-settings 1\r\nb sound 1\r\ni level 5\r\nend\r\n");
  KeyValueStore store(path);
  EXPECT_TRUE(store.getBool("sound"));
  EXPECT_EQ(store.getInteger("level"), 5);
  EXPECT_TRUE(trace.logs().empty());
}

TEST_F(KeyValueStoreTest, EachDamagedCopyGetsANameOfItsOwn) {
  for (const char* damage : {"first damage", "second damage", "third damage"}) {
    engtest::writeFile(path, damage);
    KeyValueStore store(path);
  }
  EXPECT_EQ(engtest::readFile(path + ".damaged"), "first damage");
  EXPECT_EQ(engtest::readFile(path + ".damaged-2"), "second damage");
  EXPECT_EQ(engtest::readFile(path + ".damaged-3"), "third damage");
}

TEST_F(KeyValueStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
  const std::string progress = "tarnwick-settings 1\ni Level 5\nend\n";
  engtest::writeFile(path, progress);
  std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
  std::filesystem::permissions(path, std::filesystem::perms::none);
  EXPECT_EXIT(::_exit(openUnreadableAsAnotherUser(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_EQ(engtest::readFile(path), progress);
  EXPECT_FALSE(std::filesystem::exists(path + ".damaged"));
}

// A leftover entry under the old fixed temporary name does not stop any save; a temporary
// file of a process that died mid-write is cleared away, a live writer's is not.
TEST_F(KeyValueStoreTest, AStaleTemporaryEntryDoesNotStopSaving) {
  std::filesystem::create_directory(path + ".tmp");
  const std::string dead = path + ".tmp-2147483646-1", live = path + ".tmp-" + std::to_string(::getpid()) + "-999";
  engtest::writeFile(dead, "half");
  engtest::writeFile(live, "half");
  KeyValueStore store(path);
  store.setInteger("level", 3);
  EXPECT_TRUE(store.flush());
  EXPECT_EQ(KeyValueStore(path).getInteger("level"), 3);
  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_TRUE(std::filesystem::exists(live));
}

// Two stores on one file (two running copies) flushing at the same moment both succeed and
// the later rename wins whole.
TEST_F(KeyValueStoreTest, ConcurrentFlushesNeverShareATemporaryFile) {
  KeyValueStore first(path), second(path);
  first.setInteger("level", 1);
  second.setInteger("level", 2);
  bool secondFlushed = false;
  first.beforeReplace = [&] { return secondFlushed = second.flush(), true; };
  EXPECT_TRUE(first.flush());
  EXPECT_TRUE(secondFlushed);
  EXPECT_EQ(KeyValueStore(path).getInteger("level"), 1);
  EXPECT_TRUE(trace.logs().empty());
}

TEST_F(KeyValueStoreTest, AWriteThatFailsIsReportedAndNothingIsTraced) {
  {
    KeyValueStore store(path);
    store.setInteger("level", 1);
    ASSERT_TRUE(store.flush());
  }
  const std::string before = engtest::readFile(path);
  EXPECT_EXIT(::_exit(flushBeyondTheFileSizeLimit(path) ? 0 : 1), ::testing::ExitedWithCode(0), "");
  EXPECT_EQ(engtest::readFile(path), before);
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  EXPECT_EQ(entries, 1u);  // no temporary file left behind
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
