// assetgen MANIFEST OUTDIR FONTFILE [ICON.png]: writes the placeholder pack and, when asked,
// the desktop icon (run by the build).

#include <cstdio>

#include "tools/assetgen/Pack.h"

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::fprintf(stderr, "usage: assetgen MANIFEST OUTDIR FONTFILE [ICON.png]\n");
    return 2;
  }
  int problems = assetgen::generatePack(argv[1], argv[2], argv[3]);
  if (argc == 5 && !assetgen::writeIcon(argv[4], argv[3])) ++problems;
  if (problems > 0) {
    std::fprintf(stderr, "assetgen: %d problem(s); the rest of the pack was written\n", problems);
    return 1;
  }
  return 0;
}
