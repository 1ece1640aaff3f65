/*
 * Builds the shader pair below into one program and records its uniform locations. The vertex
 * shader places a corner given in target pixels and passes the rest on; the fragment shader drops
 * pixels outside the bounds, clamps the sample point and multiplies the texel by the colour. Both
 * build and release need the GL context to be current.
 */
#include "engine/render/gl/GlProgram.h"

#include <string>

#include "engine/base/Log.h"

namespace eng::gl {
namespace {

// With a target 200 wide, x = 50 gives 50 / 200 * 2 - 1 = -0.5, and the edges 0 and 200 give -1
// and 1.
constexpr const char* kVertex = R"(
attribute vec2 aPosition;
attribute vec2 aTexel;
attribute vec4 aBounds;
attribute vec4 aClamp;
attribute vec4 aColor;
uniform vec2 uTargetSize;
uniform float uFlip;
varying vec2 vTexel;
varying vec4 vBounds;
varying vec4 vClamp;
varying vec4 vColor;
void main() {
  vec2 ndc = aPosition / uTargetSize * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, ndc.y * uFlip, 0.0, 1.0);
  vTexel = aTexel;
  vBounds = aBounds;
  vClamp = aClamp;
  vColor = aColor;
}
)";

// Texel coordinates reach 16384, beyond what mediump holds exactly.
constexpr const char* kFragment = R"(
#ifdef GL_ES
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
#endif
uniform sampler2D uTexture;
uniform vec2 uTextureSize;
varying vec2 vTexel;
varying vec4 vBounds;
varying vec4 vClamp;
varying vec4 vColor;
// The rasterizer keeps a pixel whose centre maps into [left, right) × [top, bottom), so a
// centre exactly on an edge is in on the left and top and out on the right and bottom. The
// interpolated coordinate lands a hair to either side of such a centre; moving both edges
// back by a small fraction of a texel settles the tie the same way.
const float kTie = 1.0 / 2048.0;
void main() {
  vec2 q = vTexel + kTie;
  if (q.x < vBounds.x || q.x >= vBounds.z || q.y < vBounds.y || q.y >= vBounds.w)
    discard;
  vec2 p = clamp(vTexel, vClamp.xy, vClamp.zw);
  gl_FragColor = texture2D(uTexture, p / uTextureSize) * vColor;
}
)";

// The version line must come before everything else in the source, so it is prepended here.
// Returns 0 on failure, which is never a valid shader name.
GLuint compile(const GlApi& gl, GLenum kind, GlFlavor flavor, const char* body) {
  const std::string source =
      std::string(flavor == GlFlavor::Es2 ? "#version 100\n" : "#version 120\n") + body;
  const char* text = source.c_str();
  const GLuint shader = gl.CreateShader(kind);
  gl.ShaderSource(shader, 1, &text, nullptr);
  gl.CompileShader(shader);
  GLint ok = 0;
  gl.GetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char message[1024] = {};
    gl.GetShaderInfoLog(shader, sizeof message, nullptr, message);
    log("GL: the %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        message);
    gl.DeleteShader(shader);
    return 0;
  }
  return shader;
}

}  // namespace

bool GlProgram::build(const GlApi& gl, GlFlavor flavor) {
  const GLuint vs = compile(gl, GL_VERTEX_SHADER, flavor, kVertex);
  // Skipped when the vertex shader failed, so a zero `fs` stands for either failure.
  const GLuint fs = vs ? compile(gl, GL_FRAGMENT_SHADER, flavor, kFragment) : 0;
  if (!fs) {
    if (vs) gl.DeleteShader(vs);
    return false;
  }
  id = gl.CreateProgram();
  gl.AttachShader(id, vs);
  gl.AttachShader(id, fs);
  // Bindings take effect at the next link, so they must precede LinkProgram.
  gl.BindAttribLocation(id, kPosition, "aPosition");
  gl.BindAttribLocation(id, kTexel, "aTexel");
  gl.BindAttribLocation(id, kBounds, "aBounds");
  gl.BindAttribLocation(id, kClamp, "aClamp");
  gl.BindAttribLocation(id, kColor, "aColor");
  gl.LinkProgram(id);
  // Attached shaders are only marked for deletion and go when the program does, so release need
  // not know them.
  gl.DeleteShader(vs);
  gl.DeleteShader(fs);
  GLint ok = 0;
  gl.GetProgramiv(id, GL_LINK_STATUS, &ok);
  if (!ok) {
    char message[1024] = {};
    gl.GetProgramInfoLog(id, sizeof message, nullptr, message);
    log("GL: the shader program does not link: %s", message);
    release(gl);
    return false;
  }
  // Locations exist only after a successful link and belong to this program alone.
  targetSize = gl.GetUniformLocation(id, "uTargetSize");
  flip = gl.GetUniformLocation(id, "uFlip");
  textureSize = gl.GetUniformLocation(id, "uTextureSize");
  texture = gl.GetUniformLocation(id, "uTexture");
  return true;
}

// Zeroing `id` makes a second call do nothing.
void GlProgram::release(const GlApi& gl) {
  if (id) gl.DeleteProgram(id);
  id = 0;
}

}  // namespace eng::gl
