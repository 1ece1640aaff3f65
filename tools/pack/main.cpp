// tarnwick-pack: checks an asset pack against what the game loads, and draws contact sheets.
//   tarnwick-pack check DIR [--json] [--manifest FILE]
//   tarnwick-pack sheet DIR OUT.png
// Exit status: 0 no errors, 1 errors found (or a sheet could not be written), 2 a usage error.

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Png.h"
#include "tools/assetgen/Manifest.h"
#include "tools/pack/ContactSheet.h"
#include "tools/pack/PackCheck.h"

#ifndef TARNWICK_MANIFEST
// Used when the build does not define the macro; being relative, it is looked up from the current
// directory.
#define TARNWICK_MANIFEST "assets/manifest.tsv"
#endif
#ifndef TARNWICK_LABEL_FONT
#define TARNWICK_LABEL_FONT ""
#endif

namespace {

const char* kUsage =
    "usage: tarnwick-pack check DIR [--json] [--manifest FILE]\n"
    "       tarnwick-pack sheet DIR OUT.png\n"
    "  check   checks the pack in DIR against every asset the game loads; one line per finding,\n"
    "          errors first, a summary last; --json prints the findings as a JSON array;\n"
    "          --manifest names the manifest (default: the game's own)\n"
    "  sheet   draws every picture in DIR with its name and size into OUT.png\n"
    "          (OUT-1.png, OUT-2.png, ... when it takes more than one page)\n"
    "Exit status: 0 no errors, 1 errors found or the sheet not written, 2 a usage error.\n";

// Writes to stderr, which leaves stdout to the results, and returns the status so that callers can
// end with `return usageError(...)`.
int usageError(const std::string& message) {
  std::fprintf(stderr, "tarnwick-pack: %s\n%s", message.c_str(), kUsage);
  return 2;
}

// Binary mode keeps each byte as it is, which labelFont needs, as it reads font files through here
// too. On failure *text is left alone.
bool readText(const std::string& path, std::string* text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  text->assign(std::istreambuf_iterator<char>(in), {});
  return true;
}

int check(const std::string& dir, bool json, const std::string& manifestPath) {
  std::string text;
  // Status 2 rather than 1, because nothing has been checked yet.
  if (!readText(manifestPath, &text)) return usageError("--manifest: cannot read " + manifestPath);
  const assetgen::Manifest manifest = assetgen::parseManifest(text);
  // These go to stderr so that stdout holds nothing but the findings, which --json output needs.
  // The check goes on with the entries that were parsed.
  for (const std::string& e : manifest.errors) std::fprintf(stderr, "tarnwick-pack: %s: %s\n", manifestPath.c_str(), e.c_str());
  const pack::PackReport report = pack::checkPack(dir, manifest);
  const std::string out = json ? report.findings.json() : report.findings.text(report.filesChecked);
  std::fputs(out.c_str(), stdout);
  // Warnings and notes leave the status at 0.
  return report.findings.errors() > 0 ? 1 : 0;
}

std::shared_ptr<eng::Font> labelFont(const std::string& dir) {
  // Tried in this order; a file that cannot be read or does not load as a font passes the turn to
  // the next. When neither works, the null result makes the sheet go without labels.
  for (const std::string& path : {std::string(TARNWICK_LABEL_FONT), dir + "/fonts/arial.ttf"}) {
    std::string bytes;
    if (path.empty() || !readText(path, &bytes)) continue;
    if (auto font = eng::Font::fromBytes(std::vector<uint8_t>(bytes.begin(), bytes.end()))) return font;
  }
  return nullptr;
}

int sheet(const std::string& dir, const std::string& out) {
  const std::vector<pack::SheetPicture> pictures = pack::readPictures(dir);
  if (pictures.empty()) {
    std::fprintf(stderr, "tarnwick-pack: no PNG pictures under %s\n", dir.c_str());
    return 1;
  }
  const auto font = labelFont(dir);
  // The layout is the default 8 x 6, so 48 pictures to a page. The pages only borrow the font,
  // which the shared pointer holds until the function ends.
  const std::vector<eng::Image> pages = pack::layOutSheets(pictures, font.get());
  for (size_t i = 0; i < pages.size(); ++i) {
    // 48 pictures make one page, written to OUT.png itself; 49 make two, OUT-1.png and OUT-2.png.
    const std::string name = pack::pageFileName(out, int(i + 1), int(pages.size()));
    std::string error;
    if (!eng::writePng(name, pages[i], &error)) {
      std::fprintf(stderr, "tarnwick-pack: cannot write %s: %s\n", name.c_str(), error.c_str());
      // Pages written before the failure stay on disk, and their names have already been printed.
      return 1;
    }
    std::printf("%s\n", name.c_str());
  }
  std::printf("%zu pictures on %zu page(s)\n", pictures.size(), pages.size());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  // Leaves out the program's own name, so args[0] is the command.
  const std::vector<std::string> args(argv + 1, argv + argc);
  eng::setLogEcho(false);  // the loaders' words come out once, in the findings
  // Help is asked for only when it is the sole argument; it goes to stdout with status 0, unlike
  // the usage text after an error.
  if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args.empty()) return usageError("say what to do: check or sheet");
  if (args[0] == "check") {
    // rfind from position 0 is a starts-with test, so `check --json` is told that the folder is
    // missing instead of taking --json for one.
    if (args.size() < 2 || args[1].rfind("--", 0) == 0) return usageError("check needs the pack's folder: check DIR");
    bool json = false;
    std::string manifest = TARNWICK_MANIFEST;
    for (size_t i = 2; i < args.size(); ++i) {
      // --manifest takes the next argument as its value by moving i on. As the last argument it
      // has no value and ends in the unknown-option error.
      if (args[i] == "--json") json = true;
      else if (args[i] == "--manifest" && i + 1 < args.size()) manifest = args[++i];
      else return usageError("unknown option '" + args[i] + "' for check; it takes --json and --manifest FILE");
    }
    return check(args[1], json, manifest);
  }
  if (args[0] == "sheet") {
    if (args.size() != 3) return usageError("sheet needs the pack's folder and the picture to write: sheet DIR OUT.png");
    return sheet(args[1], args[2]);
  }
  return usageError("unknown command '" + args[0] + "'; the commands are check and sheet");
}
