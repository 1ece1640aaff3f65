/*
 * Turns a draw list into GL calls. execute() sets up the GL state in begin() and then walks the
 * commands; fills and image quads become four vertices each and gather in one pending batch. add()
 * sends that batch out through flush() when the next quad needs another texture, blend or scissor
 * box, or when the batch is full. A target change, a clear and the end of the list flush it too,
 * which keeps the drawing order. Textures and the framebuffers of pictures come from GlTextures.
 */
#include "engine/render/gl/GlRenderer.h"

#include <algorithm>
#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/gl/GlApi.h"
#include "engine/render/gl/GlProgram.h"
#include "engine/render/gl/GlQuad.h"
#include "engine/render/gl/GlTextures.h"

namespace eng::gl {
namespace {

// Quads per draw call at most: their vertices stay within 16-bit indices.
constexpr int kMaxBatchQuads = 4096;

GLenum factorOf(BlendFactor f) {
  switch (f) {
    case BlendFactor::Zero: return GL_ZERO;
    case BlendFactor::One: return GL_ONE;
    case BlendFactor::SrcColor: return GL_SRC_COLOR;
    case BlendFactor::OneMinusSrcColor: return GL_ONE_MINUS_SRC_COLOR;
    case BlendFactor::SrcAlpha: return GL_SRC_ALPHA;
    case BlendFactor::OneMinusSrcAlpha: return GL_ONE_MINUS_SRC_ALPHA;
    case BlendFactor::DstAlpha: return GL_DST_ALPHA;
    case BlendFactor::OneMinusDstAlpha: return GL_ONE_MINUS_DST_ALPHA;
    case BlendFactor::DstColor: return GL_DST_COLOR;
    case BlendFactor::OneMinusDstColor: return GL_ONE_MINUS_DST_COLOR;
    case BlendFactor::SrcAlphaSaturate: return GL_SRC_ALPHA_SATURATE;
  }
  // Only a value that is none of the enumerators above gets here.
  return GL_ONE;
}

bool sameRect(IntRect a, IntRect b) { return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h; }

// Each quad is two triangles over its corners, 0 1 2 and 1 3 2, so corners 1 and 2 must be the
// ends of a diagonal. Quad 1 gets 4 5 6 5 7 6; the last quad starts at 4095 * 4 = 16380, so the
// highest index is 16383.
std::vector<GLushort> quadIndices() {
  std::vector<GLushort> indices;
  indices.reserve(kMaxBatchQuads * 6);
  for (int q = 0; q < kMaxBatchQuads; ++q) {
    const GLushort v = GLushort(q * 4);
    for (GLushort k : {0, 1, 2, 1, 3, 2}) indices.push_back(GLushort(v + k));
  }
  return indices;
}

}  // namespace

// All quads in pending share batchTexture, batchBlend and batchScissor, which matter only while
// pending holds something. textures keeps a reference to gl, so a State must stay where it was
// made.
struct GlRenderer::State {
  GlApi gl;
  GlProgram program;
  std::unique_ptr<GlTextures> textures;
  GLuint vertexBuffer = 0, indexBuffer = 0;
  int frameWidth = 0, frameHeight = 0;
  bool batching = true;
  FrameStats stats;

  // While a list is drawn.
  GLint frameFramebuffer = 0;
  Image* target = nullptr;
  bool targetValid = false, flipped = false;
  int width = 0, height = 0;
  std::vector<QuadVertex> pending;
  GlTexture batchTexture;
  BlendFunc batchBlend;
  IntRect batchScissor;
  // Serves the switch count alone; flush() binds its texture whatever this says.
  GLuint lastTexture = 0;

  bool setUp(ProcLoader loader, GlFlavor flavor);
  void tearDown();
  void begin();
  void selectTarget(Image* picture);
  void clear(Color4 color);
  void fill(const FillRect& f);
  void quad(const ImageDraw& d);
  void add(const QuadVertex v[4], GlTexture texture, BlendFunc blend, IntRect scissor);
  void flush();
};

bool GlRenderer::State::setUp(ProcLoader loader, GlFlavor flavor) {
  if (!gl.load(loader) || !program.build(gl, flavor)) return false;
  textures = std::make_unique<GlTextures>(gl);
  gl.GenBuffers(1, &vertexBuffer);
  gl.GenBuffers(1, &indexBuffer);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const std::vector<GLushort> indices = quadIndices();
  gl.BufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLushort)),
                indices.data(), GL_STATIC_DRAW);
  // Room for a full batch: add() flushes at this size and clear() keeps the capacity, so pending
  // does not reallocate while drawing.
  pending.reserve(size_t(kMaxBatchQuads) * 4);
  return true;
}

// Also runs after a setUp() that stopped early, hence the checks for zero. The textures go while
// gl can still delete them.
void GlRenderer::State::tearDown() {
  textures.reset();
  if (vertexBuffer) gl.DeleteBuffers(1, &vertexBuffer);
  if (indexBuffer) gl.DeleteBuffers(1, &indexBuffer);
  if (program.id) program.release(gl);
}

// The frame's framebuffer is read before anything here binds another. The state is set again for
// each list, since other code may have used the context in between.
void GlRenderer::State::begin() {
  stats = {};
  lastTexture = 0;
  gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &frameFramebuffer);
  gl.UseProgram(program.id);
  // Must be bound before the attributes are described: each pointer refers to the buffer bound at
  // that moment, and its offset counts from that buffer's start.
  gl.BindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
  gl.BindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
  const GLsizei stride = sizeof(QuadVertex);
  auto attribute = [&](GLuint index, GLint n, GLenum type, size_t offset) {
    gl.EnableVertexAttribArray(index);
    // Only the colour bytes are normalised, so 255 reaches the shader as 1.0.
    gl.VertexAttribPointer(index, n, type, type == GL_UNSIGNED_BYTE, stride,
                           reinterpret_cast<const void*>(offset));
  };
  attribute(kPosition, 2, GL_FLOAT, offsetof(QuadVertex, x));
  attribute(kTexel, 2, GL_FLOAT, offsetof(QuadVertex, s));
  attribute(kBounds, 4, GL_FLOAT, offsetof(QuadVertex, left));
  attribute(kClamp, 4, GL_FLOAT, offsetof(QuadVertex, minS));
  attribute(kColor, 4, GL_UNSIGNED_BYTE, offsetof(QuadVertex, r));
  gl.ActiveTexture(GL_TEXTURE0);
  gl.Uniform1i(program.texture, 0);
  gl.Enable(GL_BLEND);
  gl.Enable(GL_SCISSOR_TEST);
  selectTarget(nullptr);
}

void GlRenderer::State::selectTarget(Image* picture) {
  // The waiting quads belong to the old target, and their scissor box depends on its height and
  // flip, so they go before any of these change.
  flush();
  target = picture;
  GLuint framebuffer = GLuint(frameFramebuffer);
  if (picture) {
    framebuffer = textures->framebuffer(*picture);
    width = picture->width;
    height = picture->height;
  } else {
    width = frameWidth;
    height = frameHeight;
  }
  flipped = !picture;
  // Framebuffer 0 means failure for a picture but is a valid binding for the frame. While the
  // target is not valid, clears, fills and quads are skipped.
  targetValid = width > 0 && height > 0 && (framebuffer || !picture);
  if (!targetValid) return;
  gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer);
  gl.Viewport(0, 0, width, height);
  gl.Uniform2f(program.targetSize, float(width), float(height));
  // Pictures keep row 0 at the framebuffer's bottom, as they are uploaded; the frame is shown
  // with row 0 at the top.
  gl.Uniform1f(program.flip, flipped ? -1.0f : 1.0f);
}

void GlRenderer::State::clear(Color4 color) {
  if (!targetValid) return;
  // Quads queued before the clear would otherwise be drawn on top of it.
  flush();
  uint8_t c[4];
  premultiplied(color, c);
  // glClear obeys the scissor test, and a box left by an earlier batch would limit it.
  gl.Disable(GL_SCISSOR_TEST);
  gl.ClearColor(c[0] / 255.0f, c[1] / 255.0f, c[2] / 255.0f, c[3] / 255.0f);
  gl.Clear(GL_COLOR_BUFFER_BIT);
  gl.Enable(GL_SCISSOR_TEST);
}

void GlRenderer::State::fill(const FillRect& f) {
  // An empty rect has to stop here, because clipOnTarget() takes an empty clip to mean the whole
  // target.
  if (!targetValid || f.rect.empty()) return;
  const IntRect r = clipOnTarget(f.rect, width, height);
  if (r.empty()) return;
  QuadVertex v[4];
  fillQuad(r, f.color, v);
  // The rect is already cut to the target, so the scissor box can be the full target; fills of
  // different rects then still share a batch.
  add(v, textures->white(), f.blend, {0, 0, width, height});
}

void GlRenderer::State::quad(const ImageDraw& d) {
  // Drawing a picture into itself has no defined result; it is left out.
  if (!targetValid || (target && d.source == target)) return;
  QuadVertex v[4];
  IntRect scissor;
  // Tested before the texture is asked for, so a draw that covers nothing causes no upload.
  if (!quadOf(d, width, height, v, scissor)) return;
  const std::optional<GlTexture> texture = textures->source(*d.source);
  if (texture) add(v, *texture, d.blend, scissor);
}

void GlRenderer::State::add(const QuadVertex v[4], GlTexture texture, BlendFunc blend,
                            IntRect scissor) {
  const bool sameBatch = texture.id == batchTexture.id && blend == batchBlend &&
                         sameRect(scissor, batchScissor) &&
                         pending.size() < size_t(kMaxBatchQuads) * 4;
  if (!sameBatch) flush();
  // A batch takes its texture, blend and scissor from its first quad.
  if (pending.empty()) {
    batchTexture = texture;
    batchBlend = blend;
    batchScissor = scissor;
  }
  pending.insert(pending.end(), v, v + 4);
  ++stats.quads;
  if (!batching) flush();
}

void GlRenderer::State::flush() {
  if (pending.empty()) return;
  // Bound every time: uploads in between may have bound another texture.
  gl.BindTexture(GL_TEXTURE_2D, batchTexture.id);
  if (batchTexture.id != lastTexture) ++stats.textureSwitches;
  lastTexture = batchTexture.id;
  gl.Uniform2f(program.textureSize, float(batchTexture.width), float(batchTexture.height));
  gl.BlendFunc(factorOf(batchBlend.src), factorOf(batchBlend.dst));
  const IntRect& s = batchScissor;
  // GL counts the scissor's y from the bottom. On a frame 600 high, a box with y 10 and height 50
  // starts at 600 - 10 - 50 = 540; a picture has row 0 at the bottom, so its y is used as it is.
  gl.Scissor(s.x, flipped ? height - s.y - s.h : s.y, s.w, s.h);
  gl.BufferData(GL_ARRAY_BUFFER, GLsizeiptr(pending.size() * sizeof(QuadVertex)), pending.data(),
                GL_STREAM_DRAW);
  // Four vertices make six indices: 3 quads are 12 vertices and 18 indices. The null pointer is
  // offset 0 in the bound index buffer.
  gl.DrawElements(GL_TRIANGLES, GLsizei(pending.size() / 4 * 6), GL_UNSIGNED_SHORT, nullptr);
  ++stats.drawCalls;
  pending.clear();
}

std::unique_ptr<GlRenderer> GlRenderer::create(ProcLoader loader, GlFlavor flavor) {
  auto state = std::make_unique<State>();
  if (!state->setUp(loader, flavor)) {
    state->tearDown();
    return nullptr;
  }
  return std::unique_ptr<GlRenderer>(new GlRenderer(std::move(state)));
}

std::unique_ptr<GlRenderer> GlRenderer::createInCurrentContext(ProcLoader loader) {
  auto getString = loader ? reinterpret_cast<PFNGLGETSTRINGPROC>(loader("glGetString")) : nullptr;
  // glGetString gives null when no context is current.
  const GLubyte* version = getString ? getString(GL_VERSION) : nullptr;
  if (!version) {
    log("GL: no current context to draw with");
    return nullptr;
  }
  // ES version strings start with "OpenGL ES", desktop ones with the version number.
  const bool es = std::string_view(reinterpret_cast<const char*>(version)).starts_with("OpenGL ES");
  return create(loader, es ? GlFlavor::Es2 : GlFlavor::Desktop21);
}

GlRenderer::GlRenderer(std::unique_ptr<State> state) : state_(std::move(state)) {}

GlRenderer::~GlRenderer() { state_->tearDown(); }

// Takes effect when the frame is next selected. A negative side becomes 0, and a frame with a zero
// side is not drawn to.
void GlRenderer::setFrameSize(int width, int height) {
  state_->frameWidth = std::max(width, 0);
  state_->frameHeight = std::max(height, 0);
}

void GlRenderer::execute(const DrawList& list) {
  State& s = *state_;
  s.begin();
  for (const DrawCommand& command : list.commands()) {
    if (auto* t = std::get_if<SetTarget>(&command))
      s.selectTarget(t->target);
    else if (auto* c = std::get_if<ClearTarget>(&command))
      s.clear(c->color);
    else if (auto* f = std::get_if<FillRect>(&command))
      s.fill(*f);
    else if (auto* q = std::get_if<DrawQuad>(&command))
      s.quad(q->draw);
  }
  // Sends the last batch while its target is still bound. Afterwards the scissor test is off and
  // the frame's framebuffer is bound again; the program, buffers, viewport and blending stay as
  // the list left them.
  s.flush();
  s.gl.Disable(GL_SCISSOR_TEST);
  s.gl.BindFramebuffer(GL_FRAMEBUFFER, GLuint(s.frameFramebuffer));
}

// Reading binds the picture's own framebuffer, so the caller's binding is saved and put back
// around it.
void GlRenderer::readBack(Image& target) {
  GLint bound = 0;
  state_->gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &bound);
  state_->textures->readBack(target);
  state_->gl.BindFramebuffer(GL_FRAMEBUFFER, GLuint(bound));
}

void GlRenderer::forget(const Image& picture) { state_->textures->forget(picture); }
void GlRenderer::forgetAll() { state_->textures->forgetAll(); }
void GlRenderer::setBatching(bool on) { state_->batching = on; }
const FrameStats& GlRenderer::stats() const { return state_->stats; }

std::string GlRenderer::description() const {
  auto text = [this](GLenum name) {
    const GLubyte* s = state_->gl.GetString(name);
    return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION);
}

}  // namespace eng::gl
