// The generator's handling of bad manifests and odd names, on small manifests of its own.

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "tools/assetgen/Manifest.h"
#include "tools/assetgen/Pack.h"

namespace {

namespace fs = std::filesystem;

// Captures log lines for as long as it lives by installing itself as the trace sink. It does not
// pass events on to the sink it replaced, so captured lines stay out of that sink. Nested
// recorders must end in reverse order, or the wrong sink is put back.
class LogRecorder : public eng::TraceSink {
 public:
  LogRecorder() : previous_(eng::setTraceSink(this)) {}
  ~LogRecorder() override { eng::setTraceSink(previous_); }
  void event(std::string_view channel, std::string_view text) override {
    if (channel == "log") lines.emplace_back(text);
  }
  // Both fragments must occur in the same line, which ties a message to its line number or path.
  bool any(const std::string& a, const std::string& b) const {
    for (const auto& l : lines)
      if (l.find(a) != std::string::npos && l.find(b) != std::string::npos) return true;
    return false;
  }
  std::vector<std::string> lines;

 private:
  eng::TraceSink* previous_;
};

TEST(Manifest, ReportsEachBadLineByNumberAndKeepsTheRest) {
  const std::string text =
      "kind\tname\twidth\theight\tnotes\n"
      "picture\tA.png\t10\t20\tfine\n"
      "\n"
      "picture\tB.png\t10\t20\n"                // 4 fields
      "picture\tC.png\tten\t20\tbad width\n"
      "picture\t../D.png\t10\t20\tclimbs out\n"
      "picture\t/E.png\t10\t20\tabsolute\n"
      "sound\tsub dir/F G.mp3\t0\t0\tspaces and a folder are fine\r\n";
  const assetgen::Manifest m = assetgen::parseManifest(text);
  ASSERT_EQ(m.entries.size(), 2u);
  EXPECT_EQ(m.entries[0].name, "A.png");
  EXPECT_EQ(m.entries[0].line, 2);
  EXPECT_EQ(m.entries[0].height, 20);
  EXPECT_EQ(m.entries[1].name, "sub dir/F G.mp3");
  EXPECT_EQ(m.entries[1].notes, "spaces and a folder are fine");
  ASSERT_EQ(m.errors.size(), 4u);
  const char* lines[] = {"line 4:", "line 5:", "line 6:", "line 7:"};
  for (size_t i = 0; i < 4; ++i) EXPECT_NE(m.errors[i].find(lines[i]), std::string::npos) << m.errors[i];
}

TEST(Generator, WritesWhatItCanAndCountsEveryProblem) {
  // The process id keeps test runs that overlap in time out of one another's directory.
  const fs::path dir = fs::temp_directory_path() / ("assetgen_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  {
    // The inner block closes the stream, so the manifest is flushed to disk before generatePack
    // reads it.
    std::ofstream m(dir / "manifest.tsv");
    m << "kind\tname\twidth\theight\tnotes\n"
         "picture\tui/odd name.png\t33\t17\ta folder and a blank\n"
         "hologram\tX.holo\t0\t0\tno such kind\n"
         "picture\tbroken.png\t12\n"
         "particle\tmystery.plist\t0\t0\tno preset\n"
         "sound\tbeep.mp3\t0\t0\tOne-shot sound effect. Length about 0.3 s.\n"
         "picture\tlast.png\t5\t6\tstill written after the problems\n";
  }
  const fs::path out = dir / "pack";
  LogRecorder log;
  const int problems = assetgen::generatePack((dir / "manifest.tsv").string(), out.string(), ASSETGEN_FONT);
  // The three are the unknown kind, the row with too few fields and the particle without a preset.
  // That last one counts as a problem although its file is still written.
  EXPECT_EQ(problems, 3);
  EXPECT_TRUE(log.any("line 3", "unknown kind \"hologram\""));
  EXPECT_TRUE(log.any("line 4", "5 tab-separated fields"));
  EXPECT_TRUE(log.any("line 5", "mystery.plist"));

  const auto size = [&](const char* name) {
    std::ifstream in(out / name, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    const eng::Image img = eng::decodePng(bytes);
    return std::make_pair(img.width, img.height);
  };
  EXPECT_EQ(size("ui/odd name.png"), std::make_pair(33, 17));
  EXPECT_EQ(size("last.png"), std::make_pair(5, 6));
  EXPECT_TRUE(fs::exists(out / "mystery.plist"));  // a generic burst stands in
  EXPECT_TRUE(fs::exists(out / "particle_dot.png"));
  EXPECT_GT(fs::file_size(out / "beep.mp3"), 200u);
  fs::remove_all(dir);
}

// An unreadable manifest counts as a single problem, and the log must name the path.
TEST(Generator, MissingManifestIsOneProblem) {
  LogRecorder log;
  EXPECT_EQ(assetgen::generatePack("/nonexistent/manifest.tsv", "/nonexistent/out", ASSETGEN_FONT), 1);
  EXPECT_TRUE(log.any("cannot read the manifest", "/nonexistent/manifest.tsv"));
}

}  // namespace
