#pragma once
// A contact sheet of a pack's pictures: each scaled to fit its cell, over a checkerboard so
// that transparency shows, with its name and size under it. Large packs spread over pages.

#include <string>
#include <vector>

#include "engine/render/Font.h"
#include "engine/render/Image.h"

namespace pack {

struct SheetPicture {
  std::string name;
  eng::Image image;  // empty when it did not decode (the cell says so)
};

struct SheetLayout {
  int columns = 8, rows = 6;
  int cellWidth = 200, cellHeight = 190;  // the picture's box is the cell less the label lines
};

// The pages, each columns × rows cells; `font` may be null (no labels).
std::vector<eng::Image> layOutSheets(const std::vector<SheetPicture>& pictures, const eng::Font* font,
                                     const SheetLayout& layout = {});

// The file name of page `page` (from 1) of `pages`: OUT.png itself for a single page,
// otherwise OUT-1.png, OUT-2.png, ...
std::string pageFileName(const std::string& out, int page, int pages);

// Every PNG under `dir` (recursively, by name), decoded.
std::vector<SheetPicture> readPictures(const std::string& dir);

}  // namespace pack
