/*
 * Exercises the log and trace functions, the choice and creation of the data directory, number
 * formatting and the random generator. Log lines and trace events both arrive at the current sink,
 * which a CapturedTrace replaces for the length of a test. The directory tests change process-wide
 * state, namely the working directory and an environment variable, and put it back before they
 * end.
 */
#include <gtest/gtest.h>

#include "engine/base/DataDirectory.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/RenderTexture.h"
#include "tests/engine/base/TestSupport.h"

using namespace eng;
using engtest::CapturedTrace;

namespace {

TEST(Log, LinesAreFormattedAndGoToTheTraceVerbatim) {
  CapturedTrace trace;
  // Long enough to show a line that is cut at a fixed buffer size.
  const std::string longText(5000, 'x');
  log("PNG: %s is %dx%d", "a.png", 3, 4);
  log("%s", longText.c_str());
  // The qualifier is needed because the local variable named trace hides the function.
  eng::trace("scene", "HelloWorld");
  EXPECT_EQ(trace.recorder.events, (std::vector<TraceRecorder::Event>{
                                       {"log", "PNG: a.png is 3x4"},
                                       {"log", longText},
                                       {"scene", "HelloWorld"},
                                   }));
}

// A name or file content holding a line break must not forge a second event in the trace file.
TEST(Log, ControlCharactersAreEscapedSoALineStaysOneEvent) {
  CapturedTrace trace;
  log("ASSET: missing file: %s", "x.png\n0.000 store: Get_Level=5");
  // Backslashes are doubled so that an escaped break can be told from a backslash and an n in the
  // text. Bytes of UTF-8 letters pass through unchanged.
  log("%s", "tab\there, cr\r, back\\slash, bell\a, escape\x1b, high \xc3\xa9");
  EXPECT_EQ(trace.logs(), (std::vector<std::string>{
                              "ASSET: missing file: x.png\\n0.000 store: Get_Level=5",
                              "tab\\there, cr\\r, back\\\\slash, bell\\x07, escape\\x1B, high \xc3\xa9",
                          }));
  EXPECT_TRUE(trace.of("store").empty());
}

TEST(Log, SetTraceSinkReturnsThePreviousSink) {
  TraceRecorder a, b;
  TraceSink* original = setTraceSink(&a);
  EXPECT_EQ(setTraceSink(&b), &a);
  // Putting the original sink back also matters for later tests, since both recorders die with
  // this scope.
  EXPECT_EQ(setTraceSink(original), &b);
}

TEST(Log, NumbersPrintInTheirShortestForm) {
  struct Case {
    double value;
    const char* text;
  };
  // 0.3f widened to double is about 0.3000000119, so the text must be the shortest at float
  // precision, not at double precision.
  const Case cases[] = {{0.3f, "0.3"}, {0, "0"}, {1, "1"}, {0.25, "0.25"}, {-2.5, "-2.5"}, {100000, "100000"}};
  for (const Case& c : cases) EXPECT_EQ(shortNumber(c.value), c.text);
}

TEST(DataDirectory, IsCreatedWithItsParentsAndEndsWithASeparator) {
  engtest::TempDir dir;
  CapturedTrace trace;
  EXPECT_EQ(prepareDataDirectory(dir.file("a/b/c")), dir.file("a/b/c/"));
  EXPECT_TRUE(std::filesystem::is_directory(dir.file("a/b/c")));
  EXPECT_EQ(prepareDataDirectory(dir.file("a/b/c/")), dir.file("a/b/c/"));  // already there
  EXPECT_TRUE(trace.logs().empty());

  // A plain file standing where a parent directory is needed makes creation fail whatever the
  // user's permissions.
  engtest::writeFile(dir.file("file"), "x");
  EXPECT_EQ(prepareDataDirectory(dir.file("file/sub")), "");
  EXPECT_EQ(trace.logs().size(), 1u);
}

// Without a data directory nothing is written anywhere: not the settings, not a photo.
TEST(DataDirectory, ThatCannotBeCreatedLeavesTheRunInMemoryOnly) {
  engtest::TempDir dir;
  engtest::writeFile(dir.file("file"), "x");
  const auto cwd = std::filesystem::current_path();
  // With an empty writable path the photo name becomes relative, so a stray write would land in
  // this directory and be counted below. The inner scope destroys the engine before the count,
  // which therefore includes its shutdown.
  std::filesystem::current_path(dir.path());
  {
    CapturedTrace trace;
    Engine engine(EngineOptions{.assetRoot = dir.path(), .dataDirectory = dir.file("file/sub")});
    EXPECT_EQ(engine.writablePath(), "");
    engine.store().setInteger("Level", 3);
    EXPECT_FALSE(engine.store().flush());
    EXPECT_EQ(engine.store().getInteger("Level"), 3);
    RenderTexture picture(4, 4);
    EXPECT_FALSE(picture.saveToFile(engine.writablePath() + "photo_1.png"));
    EXPECT_EQ(trace.logs().size(), 2u) << ::testing::PrintToString(trace.logs());
    EXPECT_TRUE(trace.of("store").empty());
  }
  size_t entries = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path())) ++entries;
  std::filesystem::current_path(cwd);
  EXPECT_EQ(entries, 1u);  // only "file"
}

TEST(DataDirectory, DefaultsToTheDataHome) {
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied because setenv may invalidate the pointer from getenv. Afterwards the pointer serves
  // only to tell an unset variable from an empty one.
  const std::string saved = old ? old : "";
  ::setenv("XDG_DATA_HOME", "/somewhere/data", 1);
  EXPECT_EQ(defaultDataDirectory(), "/somewhere/data/tarnwick/");
  if (old) ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
  else ::unsetenv("XDG_DATA_HOME");
}

TEST(Random, TheSameSeedGivesTheSameSequence) {
  auto draw = [](uint64_t seed) {
    Random r(seed);
    std::vector<uint64_t> out;
    for (int i = 0; i < 4; ++i) out.push_back(r.next());
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  EXPECT_NE(draw(0), std::vector<uint64_t>(4, 0));  // seed 0 still varies

  Random r(7);
  // Each starts at the opposite end of the range, so the draws have to pull both outwards. The
  // fixed seed makes the outcome repeatable.
  float lo = 1, hi = 0;
  for (int i = 0; i < 10000; ++i) {
    const float u = r.uniform(), s = r.symmetric();
    ASSERT_TRUE(u >= 0 && u < 1) << u;
    ASSERT_TRUE(s >= -1 && s < 1) << s;
    lo = std::min(lo, u);
    hi = std::max(hi, u);
  }
  EXPECT_LT(lo, 0.01f);
  EXPECT_GT(hi, 0.99f);
}

}  // namespace
