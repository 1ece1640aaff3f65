// tarnwick-pack as a studio runs it: on the generated pack and on packs broken one way each.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

#include "engine/render/Png.h"

namespace fs = std::filesystem;

namespace {

// A status of -1 stands for a tool that could not be started or did not exit by itself, apart from
// the tool's own 0, 1 and 2.
struct ToolRun {
  int status = -1;
  std::string out;
};

ToolRun runTool(const std::string& arguments) {
  ToolRun run;
  // The shell joins stderr to stdout, so a failed expectation can print everything the tool said.
  // It also means that a --json run parses only if nothing went to stderr.
  const std::string command = std::string(PACK_TOOL) + " " + arguments + " 2>&1";
  std::FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  // Read to the end before pclose, so that a tool with more output than the pipe holds can finish
  // writing.
  for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.out.append(buffer, n);
  const int status = pclose(pipe);
  // pclose returns a wait status, not the exit code; on Linux an exit with 1 arrives as 256.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}
// The temporary stream closes at the end of the statement, so the file is complete before the tool
// runs.
void writeFile(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// A copy of the generated pack in a fresh folder, removed afterwards.
class PackCopy {
 public:
  PackCopy() {
    // mkdtemp writes the unique name over the X's, so this must be a writable array and not a
    // pointer to a literal.
    char pattern[] = "/tmp/tarnwick-pack-XXXXXX";
    dir_ = fs::path(mkdtemp(pattern)) / "pack";
    fs::copy(PACK_GOOD_DIR, dir_, fs::copy_options::recursive);
  }
  // dir_ is the "pack" folder inside the temporary one, so its parent is what has to go.
  ~PackCopy() { fs::remove_all(dir_.parent_path()); }
  const fs::path& dir() const { return dir_; }

 private:
  fs::path dir_;
};

// Parses and rewrites the file, so that it stays valid JSON and the missing animation is the only
// fault.
void dropAnimation(const fs::path& json, const std::string& animation) {
  nlohmann::json skeleton = nlohmann::json::parse(readFile(json));
  skeleton["animations"].erase(animation);
  writeFile(json, skeleton.dump());
}

// The finding is searched for as a part of the output, so it can stop before words that vary, such
// as the loader's reason in brackets.
struct BrokenPack {
  const char* fault;
  std::function<void(const fs::path&)> breakIt;
  const char* finding;  // the line the checker must print
  int status;
};

}  // namespace

TEST(PackCheck, TheGeneratedPackHasNothingToReportButEachPicturesSize) {
  const ToolRun run = runTool(std::string("check ") + PACK_GOOD_DIR);
  EXPECT_EQ(run.status, 0) << run.out;
  // The text starts after the number of files, so the pack can grow without a change here. Zero
  // warnings also means that the folder holds no file the manifest and the loaders leave unused.
  EXPECT_NE(run.out.find("files checked: 0 error(s), 0 warning(s)"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("loading_portrait.png: note: 360x110, opaque\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("Loadinddot.png: note: 16x16, with alpha\n"), std::string::npos) << run.out;
}

TEST(PackCheck, NamesEachFaultOfABrokenPackAndFailsOnErrorsOnly) {
  // Each case has one fault. Those with status 1 are errors; the half-size picture is only a
  // warning, since 100 against 200 is more than a quarter off but still loads.
  const std::vector<BrokenPack> cases = {
      {"a missing file", [](const fs::path& d) { fs::remove(d / "Main_Play.png"); },
       "Main_Play.png: missing from the pack", 1},
      {"a truncated PNG",
       [](const fs::path& d) {
         const std::string png = readFile(d / "Home.png");
         // The first half keeps the start of the PNG, so the decoder has to notice the cut further
         // in.
         writeFile(d / "Home.png", png.substr(0, png.size() / 2));
       },
       "Home.png: does not decode as a PNG picture", 1},
      {"a skeleton lacking an animation the game plays", [](const fs::path& d) { dropAnimation(d / "boy.json", "Give_Rose_2"); },
       "boy.json: has no animation 'Give_Rose_2', which the game plays", 1},
      {"a particle file whose texture is missing",
       [](const fs::path& d) {
         std::string plist = readFile(d / "littleExp.plist");
         // 16 is the length of "particle_dot.png". If the plist no longer held that name, replace
         // would throw, and the case would fail instead of running on an unbroken pack.
         plist.replace(plist.find("particle_dot.png"), 16, "no_such_dot.png");
         writeFile(d / "littleExp.plist", plist);
       },
       "littleExp.plist: its texture does not resolve", 1},
      {"an MP3 that is not one", [](const fs::path& d) { writeFile(d / "x_info.mp3", "not a sound at all\n"); },
       "x_info.mp3: does not decode as a sound", 1},
      {"a picture half its size",
       [](const fs::path& d) { ASSERT_TRUE(eng::writePng((d / "Main_Play.png").string(), eng::Image(100, 45, 0xff0000ffu))); },
       "Main_Play.png: warning: is 100x45, the placeholder 200x90", 0},
  };
  for (const BrokenPack& c : cases) {
    // A fresh copy for each case, removed at the end of the round, so that faults do not add up.
    PackCopy pack;
    c.breakIt(pack.dir());
    const ToolRun run = runTool("check " + pack.dir().string());
    EXPECT_EQ(run.status, c.status) << c.fault << "\n" << run.out;
    EXPECT_NE(run.out.find(c.finding), std::string::npos) << c.fault << "\n" << run.out;
  }
}

TEST(PackCheck, ErrorsComeBeforeWarningsAndJsonHoldsTheSameFindings) {
  PackCopy pack;
  writeFile(pack.dir() / "notes.txt", "left over\n");
  // One rename causes two findings: Home.png is missing, an error, and home.png is a file whose
  // name differs only in case, a warning. With notes.txt that makes the 1 error and 2 warnings
  // expected below.
  fs::rename(pack.dir() / "Home.png", pack.dir() / "home.png");

  const ToolRun text = runTool("check " + pack.dir().string());
  EXPECT_EQ(text.status, 1);
  const size_t error = text.out.find("Home.png: missing; the pack has home.png, which differs only in case");
  const size_t caseWarning = text.out.find("home.png: warning: differs only in case");
  const size_t unused = text.out.find("notes.txt: warning: the game never loads this file");
  ASSERT_NE(error, std::string::npos) << text.out;
  ASSERT_NE(caseWarning, std::string::npos) << text.out;
  ASSERT_NE(unused, std::string::npos) << text.out;
  EXPECT_LT(error, caseWarning);
  EXPECT_NE(text.out.find("1 error(s), 2 warning(s)\n"), std::string::npos) << text.out;

  const ToolRun json = runTool("check " + pack.dir().string() + " --json");
  EXPECT_EQ(json.status, 1);
  const auto findings = nlohmann::json::parse(json.out);
  ASSERT_EQ(findings.size(), 3u) << json.out;
  EXPECT_EQ(findings[0]["file"], "Home.png");
  EXPECT_EQ(findings[0]["severity"], "error");
  EXPECT_EQ(findings[2]["severity"], "warning");
}

TEST(PackCheck, UsageErrorsExitWithTwo) {
  // In turn: no command, no folder, an unknown option, no output file, an unknown command. DIR
  // need not exist, because the arguments are judged before a folder is read.
  for (const char* arguments : {"", "check", "check DIR --fast", "sheet DIR", "unpack DIR"})
    EXPECT_EQ(runTool(arguments).status, 2) << arguments;
}

TEST(PackSheet, EveryPictureOfThePackOnNumberedPages) {
  char pattern[] = "/tmp/tarnwick-sheet-XXXXXX";
  const fs::path dir = mkdtemp(pattern);
  const ToolRun run = runTool(std::string("sheet ") + PACK_GOOD_DIR + " " + (dir / "sheet.png").string());
  EXPECT_EQ(run.status, 0) << run.out;
  // The pack's pictures with the skeleton pages and the particle dot, 48 to a page.
  size_t pictures = 0;
  // Counts by the extension .png in all subfolders, as readPictures does; the comparison adds 1 or
  // 0.
  for (const auto& f : fs::recursive_directory_iterator(PACK_GOOD_DIR)) pictures += f.path().extension() == ".png";
  // Rounds up: 48 pictures need one page, 49 need two.
  const size_t pages = (pictures + 47) / 48;
  EXPECT_NE(run.out.find(std::to_string(pictures) + " pictures on " + std::to_string(pages) + " page(s)"), std::string::npos)
      << run.out;
  // Numbered names are used only for more than one page, so this loop needs a generated pack of at
  // least 49 pictures.
  for (size_t page = 1; page <= pages; ++page) {
    const std::string bytes = readFile(dir / ("sheet-" + std::to_string(page) + ".png"));
    const eng::Image image = eng::decodePng(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
    // A page is 8 cells of 200 wide however few pictures it holds; its height follows the rows in
    // use, so only the width is compared.
    EXPECT_EQ(image.width, 8 * 200) << page;
  }
  fs::remove_all(dir);
}
