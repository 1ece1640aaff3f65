#pragma once
// The OpenGL back end: draws draw lists with GLES 2.0 or desktop GL 2.1 and gives the same
// pixels as the software rasterizer within a level or two (see GlQuad.h for how). Consecutive
// quads that share a texture, blend factors and clip go out as one draw call.
//
// It needs a current context for its whole life, including its destruction; it does not own
// one. Targets are pictures: each gets a framebuffer on first use, whose contents come back to
// memory through readBack. The frame (SetTarget{nullptr}) is the framebuffer that was bound
// when a list began, of the size given to setFrameSize, with row 0 at the top.

#include <memory>
#include <string>

#include "engine/render/DrawList.h"
#include "engine/render/gl/GlContext.h"

namespace eng::gl {

struct FrameStats {
  int drawCalls = 0;
  int textureSwitches = 0;  // binds of a texture other than the one bound before
  int quads = 0;            // quads and fills drawn
};

class GlRenderer : public DrawBackend {
 public:
  // Loads the GL functions through `loader` and builds the shaders in the current context;
  // nullptr (logged) when that fails.
  static std::unique_ptr<GlRenderer> create(ProcLoader loader, GlFlavor flavor);
  // The same in a context someone else made current (a host's), telling ES from desktop GL by
  // its version string.
  static std::unique_ptr<GlRenderer> createInCurrentContext(ProcLoader loader);
  ~GlRenderer() override;

  void setFrameSize(int width, int height);
  void execute(const DrawList& list) override;
  void readBack(Image& target) override;
  void forget(const Image& picture) override;
  void forgetAll();

  // Off sends every quad as its own draw call, to measure what batching saves.
  void setBatching(bool on);
  // Counts of the last executed list.
  const FrameStats& stats() const;
  // The driver's renderer name, for logs.
  std::string description() const;

 private:
  struct State;
  explicit GlRenderer(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace eng::gl
