/*
 * Turns the argument strings into Options by way of one table, which also supplies the help text.
 * parseCommandLine goes from left to right: it finds the flag's entry, takes the next argument if
 * the entry names a value, and lets the entry's apply check and store it. The first problem ends
 * the parse with a message. Nothing here prints or exits; texts and errors go back to the caller.
 */
#include "desktop/CommandLine.h"

#include <charconv>

#ifndef TARNWICK_VERSION
// Used when the build does not define a version. A definition must be a string literal, since
// versionText joins it to other text.
#define TARNWICK_VERSION "unknown"
#endif

namespace frontend {
namespace {

// Leaves `out` untouched unless the whole text is a valid size, so a refused value keeps the
// earlier one.
bool parseSize(const std::string& text, eng::Size& out) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* b = text.data();
  auto r1 = std::from_chars(b, b + x, w);
  auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
  // Both numbers must use up their side of the x completely: "1024x768px" stops at the p, "x768"
  // has no first number, and "10x20x30" stops at the second x. All three are refused.
  if (r1.ec != std::errc() || r1.ptr != b + x || r2.ec != std::errc() || r2.ptr != b + text.size()) return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  out = {float(w), float(h)};
  return true;
}

// The length test has to come first: for a text shorter than the tail the subtraction would wrap
// round and compare would throw.
bool endsWith(const std::string& text, const std::string& tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// One option: its flag, the name of its value (null for a switch), its help line, and what it
// does with the value. `apply` returns "" when the value is fine, else what is wrong with it
// and how to put it right.
struct OptionEntry {
  const char* flag;
  // Besides showing in the help, this decides whether parseCommandLine takes the next argument as
  // the value.
  const char* value;
  const char* help;
  std::string (*apply)(Options&, const std::string& value);
};

// The help lists the options in this order. An entry that takes a value can count on it not being
// empty, as parseCommandLine refuses that first.
const OptionEntry kOptions[] = {
    {"--headless", nullptr, "run without a window on a virtual clock (scripts, tests, CI)",
     [](Options& o, const std::string&) { o.headless = true; return std::string(); }},
    {"--script", "FILE|-", "play this script (one command a line; - reads standard input), then exit",
     [](Options& o, const std::string& v) { o.script = v; return std::string(); }},
    {"--assets", "DIR", "the asset pack to load (default: the pack installed with the game)",
     [](Options& o, const std::string& v) { o.assets = v; return std::string(); }},
    {"--data", "DIR", "where progress and settings are kept (default: $XDG_DATA_HOME/tarnwick)",
     [](Options& o, const std::string& v) { o.data = v; return std::string(); }},
    {"--size", "WxH", "window and frame size in points, 16 to 8192 each (default: 1024x768)",
     [](Options& o, const std::string& v) {
       return parseSize(v, o.size) ? std::string()
                                   : "--size needs WIDTHxHEIGHT, each from 16 to 8192, e.g. --size 1024x768; got '" + v + "'";
     }},
    {"--trace", "FILE", "write the trace there instead of standard output",
     [](Options& o, const std::string& v) { o.trace = v; return std::string(); }},
    {"--seed", "N", "seed of the game's random numbers, a whole number (default: 1)",
     [](Options& o, const std::string& v) {
       // The seed is unsigned, so from_chars refuses a minus sign, and a number too big for 64
       // bits fails too. The pointer check refuses trailing text such as "7a".
       auto r = std::from_chars(v.data(), v.data() + v.size(), o.seed);
       if (r.ec == std::errc() && r.ptr == v.data() + v.size()) return std::string();
       return "--seed needs a whole number from 0 up, e.g. --seed 7; got '" + v + "'";
     }},
    {"--record", "FILE.mp4", "record the run as an H.264 video, one frame per game frame at 60 fps",
     [](Options& o, const std::string& v) {
       // Just these two spellings pass; "run.Mp4" is refused.
       if (!endsWith(v, ".mp4") && !endsWith(v, ".MP4"))
         return "--record writes an MP4 video: give a file name ending in .mp4, e.g. --record run.mp4; got '" + v + "'";
       o.record = v;
       return std::string();
     }},
    {"--threads", "N", "drawing threads, 1 to 256 (default: one per hardware thread; 1 draws on the game's)",
     [](Options& o, const std::string& v) {
       // The number is stored before its range is tested, so "300" is in o.threads although an
       // error comes back. 0 is refused here: one thread per hardware thread is had by leaving the
       // option out.
       auto r = std::from_chars(v.data(), v.data() + v.size(), o.threads);
       if (r.ec == std::errc() && r.ptr == v.data() + v.size() && o.threads >= 1 && o.threads <= 256) return std::string();
       return "--threads needs a number from 1 to 256, e.g. --threads 4; got '" + v + "'";
     }},
    {"--renderer", "software|gpu", "who draws: the CPU, or the GPU through OpenGL (default: gpu in a window, software headless)",
     [](Options& o, const std::string& v) {
       if (v == "software") o.renderer = Renderer::Software;
       else if (v == "gpu") o.renderer = Renderer::Gpu;
       else return "--renderer needs software or gpu, e.g. --renderer gpu; got '" + v + "'";
       return std::string();
     }},
    {"--help", nullptr, "print this help and exit",
     [](Options& o, const std::string&) { o.help = true; return std::string(); }},
    {"--version", nullptr, "print the version and exit",
     [](Options& o, const std::string&) { o.version = true; return std::string(); }},
};

// Flags must match exactly, so "--size=640x480" is unknown. The short form -h is handled here and
// has no line in the help.
const OptionEntry* findOption(const std::string& flag) {
  const std::string name = flag == "-h" ? "--help" : flag;
  for (const OptionEntry& option : kOptions)
    if (name == option.flag) return &option;
  return nullptr;
}

}  // namespace

std::string helpText() {
  std::string text = "usage: tarnwick [OPTION]...\nPlays Tarnwick in a window, or headless with --headless.\n\n";
  for (const OptionEntry& option : kOptions) {
    std::string left = std::string("  ") + option.flag + (option.value ? std::string(" ") + option.value : "");
    // Help lines start in column 22. "  --size WxH" is padded from 12 characters, while "
    // --renderer software|gpu" has 25 and gets two spaces instead.
    if (left.size() < 22) left.resize(22, ' ');
    else left += "  ";
    text += left + option.help + "\n";
  }
  text += "\nExit status: 0 done; 1 the run failed (no window, launch, screenshot or video);\n"
          "2 a wrong option, an unreadable script or trace file.\n";
  return text;
}

const char* usage() { return "Try 'tarnwick --help' for the options.\n"; }

std::string versionText() { return std::string("tarnwick ") + TARNWICK_VERSION + "\n"; }

// `args` must not include the program's name, which would be looked up as an option. An option
// given twice keeps its last value. When `error` is set, `options` may be half filled, so look at
// `error` first.
ParsedOptions parseCommandLine(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    const OptionEntry* option = findOption(flag);
    if (!option) {
      parsed.error = "unknown option '" + flag + "'; see tarnwick --help for the options";
      return parsed;
    }
    std::string value;
    if (option->value) {
      // The next argument is taken even if it starts with a dash, which lets "--script -" mean
      // standard input.
      if (i + 1 >= args.size() || args[i + 1].empty()) {
        parsed.error = flag + " needs a value: " + flag + " " + option->value;
        return parsed;
      }
      value = args[++i];
    }
    if (std::string problem = option->apply(parsed.options, value); !problem.empty()) {
      parsed.error = problem;
      return parsed;
    }
  }
  return parsed;
}

}  // namespace frontend
