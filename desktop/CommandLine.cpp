#include "desktop/CommandLine.h"

#include <charconv>

namespace frontend {
namespace {

bool parseSize(const std::string& text, eng::Size& out) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string::npos) return false;
  int w = 0, h = 0;
  const char* b = text.data();
  auto r1 = std::from_chars(b, b + x, w);
  auto r2 = std::from_chars(b + x + 1, b + text.size(), h);
  if (r1.ec != std::errc() || r1.ptr != b + x || r2.ec != std::errc() || r2.ptr != b + text.size()) return false;
  if (w < 16 || h < 16 || w > 8192 || h > 8192) return false;
  out = {float(w), float(h)};
  return true;
}

}  // namespace

const char* usage() {
  return "usage: tarnwick [--headless] [--script FILE|-] [--assets DIR] [--data DIR] [--size WxH]\n"
         "                [--trace FILE] [--seed N] [--threads N]\n";
}

ParsedOptions parseCommandLine(const std::vector<std::string>& args) {
  ParsedOptions parsed;
  Options& o = parsed.options;
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& flag = args[i];
    if (flag == "--headless") { o.headless = true; continue; }
    if (flag == "--help" || flag == "-h") { o.help = true; continue; }
    const bool takesValue = flag == "--script" || flag == "--assets" || flag == "--data" || flag == "--size" ||
                            flag == "--trace" || flag == "--seed" || flag == "--threads";
    if (!takesValue) return fail("unknown option '" + flag + "'");
    if (i + 1 >= args.size() || args[i + 1].empty()) return fail(flag + " needs a value");
    const std::string& value = args[++i];
    if (flag == "--script") o.script = value;
    else if (flag == "--assets") o.assets = value;
    else if (flag == "--data") o.data = value;
    else if (flag == "--trace") o.trace = value;
    else if (flag == "--size") {
      if (!parseSize(value, o.size)) return fail("--size needs WIDTHxHEIGHT between 16 and 8192, got '" + value + "'");
    } else if (flag == "--threads") {
      auto r = std::from_chars(value.data(), value.data() + value.size(), o.threads);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size() || o.threads < 1 || o.threads > 256)
        return fail("--threads needs a number from 1 to 256, got '" + value + "'");
    } else {
      auto r = std::from_chars(value.data(), value.data() + value.size(), o.seed);
      if (r.ec != std::errc() || r.ptr != value.data() + value.size()) return fail("--seed needs a whole number, got '" + value + "'");
    }
  }
  return parsed;
}

}  // namespace frontend
