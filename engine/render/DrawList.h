#pragma once
// A frame as a list of drawing commands, and the back ends that carry it out. The scene graph
// records what it draws here (quads, fills, clears and switches between render targets) and
// hands the list to whichever back end the front end chose: the software rasterizer or the
// GPU. Nothing that records a list needs to know which one draws it.
//
// Pictures are referred to by address: a list is recorded and drawn within one frame, while
// every picture it names is alive. The same `Image` may be a source (a texture) and a target
// (a render texture); a back end keeps what it needs per picture until told to forget it.

#include <variant>
#include <vector>

#include "engine/render/ClearedRows.h"
#include "engine/render/Image.h"
#include "engine/render/Rasterizer.h"

namespace eng {

// The following commands draw into `target`; nullptr is the frame the back end presents.
struct SetTarget {
  Image* target = nullptr;
};

// Sets every pixel of the current target (no clip), as clearImage does.
struct ClearTarget {
  Color4 color;
};

// fillRect on the current target.
struct FillRect {
  IntRect rect;
  Color4 color;
  BlendFunc blend;
};

// drawImage on the current target.
struct DrawQuad {
  ImageDraw draw;
};

using DrawCommand = std::variant<SetTarget, ClearTarget, FillRect, DrawQuad>;

class DrawList {
 public:
  void setTarget(Image* target) { commands_.push_back(SetTarget{target}); }
  void clear(Color4 color) { commands_.push_back(ClearTarget{color}); }
  void fill(IntRect rect, Color4 color, BlendFunc blend = {}) {
    commands_.push_back(FillRect{rect, color, blend});
  }
  void quad(const ImageDraw& draw) { commands_.push_back(DrawQuad{draw}); }

  // The game frame the list shows, when it shows one (0: none known). Pictures drawn at the
  // same scale in game frames in a row get resampled copies; a frame drawn now and then (a
  // headless run's screenshot) is not a row.
  void setFrame(uint64_t gameFrame) { frame_ = gameFrame; }
  uint64_t frame() const { return frame_; }

  const std::vector<DrawCommand>& commands() const { return commands_; }
  bool empty() const { return commands_.empty(); }
  void reset() {  // keeps the storage for the next frame
    commands_.clear();
    frame_ = 0;
  }

 private:
  std::vector<DrawCommand> commands_;
  uint64_t frame_ = 0;
};

// Carries out draw lists. Every back end starts a list drawing into the frame.
class DrawBackend {
 public:
  virtual ~DrawBackend() = default;
  virtual void execute(const DrawList& list) = 0;
  // Brings `target`'s pixels in memory up to date with what was drawn into it (a screenshot,
  // a PNG of a render texture, a copy of the frame for the host).
  virtual void readBack(Image& target) = 0;
  // `picture` is about to be destroyed or its pixels were changed outside any list: drop
  // whatever is kept for it (an uploaded texture, a framebuffer).
  virtual void forget(const Image& picture) = 0;
};

// Draws the list with the software rasterizer, starting on `frame`: each run of commands for
// one target in row bands on the drawing threads, with the same pixels as drawing its
// commands one after another on one thread. The pictures the list points at must live until
// it returns. `cleared`, kept with `frame` from one list to the next, spares a clear the rows
// that already hold its colour.
void drawList(Image& frame, const DrawList& list, ClearedRows* cleared = nullptr);

// The software rasterizer as a back end: it draws straight into the pictures.
class SoftwareBackend : public DrawBackend {
 public:
  explicit SoftwareBackend(Image& frame) : frame_(frame) {}
  void execute(const DrawList& list) override;
  void readBack(Image&) override {}
  void forget(const Image& picture) override;

 private:
  Image& frame_;
  ClearedRows cleared_;
};

}  // namespace eng
