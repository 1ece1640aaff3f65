// The script language and the command line of the front end.

#include <gtest/gtest.h>

#include <sstream>

#include "desktop/CommandLine.h"
#include "desktop/Script.h"

using frontend::parseCommandLine;
using frontend::parseScript;

TEST(Script, ParsesEveryCommandAndSkipsCommentsAndBlankLines) {
  std::istringstream in("# demo\n\nwait 1.5\ntap 10 20.5\ndown 1 2\nmove 3 4\nup 5 6\n"
                        "drag 0 0 10 10 4\nkey back\nbackground\nforeground\nscreenshot out.png\n");
  const auto script = parseScript(in);
  ASSERT_FALSE(script.error);
  // Twelve lines of text, less the comment and the blank one.
  ASSERT_EQ(script.commands.size(), 10u);
  EXPECT_EQ(script.commands[0].seconds, 1.5);
  EXPECT_EQ(script.commands[1].a, (eng::Vec2{10, 20.5f}));
  EXPECT_EQ(script.commands[1].line, 4);
  // The fifth number of a drag is its count of moves, not a coordinate.
  EXPECT_EQ(script.commands[5].moves, 4);
  EXPECT_EQ(script.commands[9].file, "out.png");
}

TEST(Script, NamesTheFirstMalformedLine) {
  // Messages are matched in full, so a change of wording has to be made here as well. Among the
  // numbers, `nan` is one that number parsers commonly accept, 1e39 fits a double but not a float,
  // and -1000001 lies just past the limit.
  const std::pair<const char*, const char*> cases[] = {
      {"wait", "'wait' takes 1 argument, got 0"},
      {"wait -1", "wait needs a time of 0 or more seconds"},
      {"tap 1", "'tap' takes 2 arguments, got 1"},
      {"tap 1 y", "'y' is not a number between -1000000 and 1000000"},
      {"tap 1 nan", "'nan' is not a number between -1000000 and 1000000"},
      {"tap 10 1e39", "'1e39' is not a number between -1000000 and 1000000"},
      {"move -1000001 0", "'-1000001' is not a number between -1000000 and 1000000"},
      {"wait 1e300", "'1e300' is not a number between -1000000 and 1000000"},
      {"drag 0 0 1 1 2.5", "drag needs a whole number of moves, 1 or more"},
      {"key home", "unknown key 'home' (only 'back')"},
      {"jump 1", "unknown command 'jump'"},
  };
  for (const auto& [line, message] : cases) {
    std::istringstream in(std::string("wait 1\n") + line + "\n");
    const auto script = parseScript(in);
    ASSERT_TRUE(script.error) << line;
    EXPECT_EQ(script.error->line, 2) << line;
    EXPECT_EQ(script.error->message, message) << line;
  }
}

TEST(CommandLine, ReadsEveryOptionAndRefusesWrongOnes) {
  // The value of `--script` is a lone dash, which must pass as a value and not be refused as an
  // option.
  const auto ok = parseCommandLine({"--headless", "--script", "-", "--assets", "a", "--data", "d", "--size", "1280x720",
                                    "--trace", "t.txt", "--seed", "7", "--record", "run.mp4"});
  ASSERT_FALSE(ok.error);
  EXPECT_TRUE(ok.options.headless);
  EXPECT_EQ(ok.options.size, (eng::Size{1280, 720}));
  EXPECT_EQ(ok.options.seed, 7u);
  EXPECT_EQ(ok.options.trace, "t.txt");
  EXPECT_EQ(ok.options.record, "run.mp4");

  // In turn: an unknown option, a size without a height, an empty size, a negative seed, a missing
  // value, and a video name with another ending than the one accepted above.
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--fast"}, {"--size", "12x"}, {"--size", "0x0"}, {"--seed", "-3"}, {"--script"}, {"--record", "run.avi"}}) {
    const auto parsed = parseCommandLine(bad);
    ASSERT_TRUE(parsed.error) << bad[0];
    // The wording is free here as long as it contains the option at fault.
    EXPECT_NE(parsed.error->find(bad[0]), std::string::npos) << "names the option: " << *parsed.error;
  }
}

TEST(CommandLine, HelpHasALinePerOptionAndVersionTheProjectVersion) {
  const std::string help = frontend::helpText();
  // This list is kept by hand: a new option isn't checked until it is added here.
  for (const char* flag : {"--headless", "--script", "--assets", "--data", "--size", "--trace", "--seed", "--record", "--threads",
                           "--renderer", "--help", "--version"})
    EXPECT_NE(help.find(std::string("\n  ") + flag + " "), std::string::npos) << flag;
  EXPECT_EQ(frontend::versionText(), "tarnwick " TARNWICK_VERSION "\n");
}

TEST(CommandLine, ThreadsTakesACountOfOneOrMore) {
  EXPECT_EQ(parseCommandLine({}).options.threads, 0);  // one per hardware thread
  EXPECT_EQ(parseCommandLine({"--threads", "3"}).options.threads, 3);
  // Zero, a negative number, a word, and a count above the upper limit.
  for (const char* bad : {"0", "-2", "many", "1000"}) EXPECT_TRUE(parseCommandLine({"--threads", bad}).error) << bad;
}

TEST(CommandLine, RendererIsSoftwareOrGpu) {
  using frontend::Renderer;
  // Giving no option has a value of its own, so it can be told from an explicit choice.
  EXPECT_EQ(parseCommandLine({}).options.renderer, Renderer::Default);
  EXPECT_EQ(parseCommandLine({"--renderer", "software"}).options.renderer, Renderer::Software);
  EXPECT_EQ(parseCommandLine({"--renderer", "gpu"}).options.renderer, Renderer::Gpu);
  // Names must match exactly: capitals and shortened forms are refused.
  for (const char* bad : {"GPU", "vulkan", "soft"}) {
    const auto parsed = parseCommandLine({"--renderer", bad});
    ASSERT_TRUE(parsed.error) << bad;
    EXPECT_NE(parsed.error->find("software or gpu"), std::string::npos) << *parsed.error;
  }
}
