#pragma once
// The one shader program of the back end: premultiplied texels times the premultiplied draw
// colour, with the rasterizer's coverage and clamping rules (see GlQuad.h). Written in GLSL
// ES 1.00, and compiled as GLSL 1.20 on desktop GL. Private to the back end.

#include "engine/render/gl/GlApi.h"

namespace eng::gl {

// Attribute locations, bound before linking.
enum Attribute : GLuint { kPosition, kTexel, kBounds, kClamp, kColor };

class GlProgram {
 public:
  // False (logged with the compiler's message) when the program does not build.
  bool build(const GlApi& gl, GlFlavor flavor);
  void release(const GlApi& gl);

  GLuint id = 0;
  GLint targetSize = -1;   // vec2, target pixels
  GLint flip = -1;         // float, −1 when target row 0 is at the top of the framebuffer
  GLint textureSize = -1;  // vec2, texels of the bound picture
  GLint texture = -1;      // sampler, unit 0
};

}  // namespace eng::gl
