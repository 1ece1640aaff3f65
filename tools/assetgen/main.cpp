// assetgen MANIFEST OUTDIR FONTFILE: writes the placeholder pack (run by the build).

#include <cstdio>

#include "tools/assetgen/Pack.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: assetgen MANIFEST OUTDIR FONTFILE\n");
    return 2;
  }
  const int problems = assetgen::generatePack(argv[1], argv[2], argv[3]);
  if (problems > 0) {
    std::fprintf(stderr, "assetgen: %d problem(s); the rest of the pack was written\n", problems);
    return 1;
  }
  return 0;
}
