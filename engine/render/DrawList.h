#pragma once
// A frame as a list of commands for one target: clears, textured quads and filled
// rectangles, in drawing order. The scene records it; a back end draws it.

#include <vector>

#include "engine/render/Rasterizer.h"

namespace eng {

struct DrawCommand {
  enum class Kind { Clear, Quad, Fill };
  Kind kind = Kind::Quad;
  ImageDraw quad;    // Quad
  IntRect rect;      // Fill
  Color4 color;      // Clear, Fill
  BlendFunc blend;   // Fill
};

class DrawList {
 public:
  void clear(Color4 color) { commands_.push_back({DrawCommand::Kind::Clear, {}, {}, color, {}}); }
  void quad(const ImageDraw& draw) { commands_.push_back({DrawCommand::Kind::Quad, draw, {}, {}, {}}); }
  void fill(IntRect rect, Color4 color, BlendFunc blend = {}) {
    commands_.push_back({DrawCommand::Kind::Fill, {}, rect, color, blend});
  }
  const std::vector<DrawCommand>& commands() const { return commands_; }
  void reset() { commands_.clear(); }

 private:
  std::vector<DrawCommand> commands_;
};

// Draws the list into `target` with the software rasterizer, in row bands on the drawing
// threads: the same pixels as drawing its commands one after another on one thread. The
// pictures the list points at must live until it returns.
void drawList(Image& target, const DrawList& list);

}  // namespace eng
