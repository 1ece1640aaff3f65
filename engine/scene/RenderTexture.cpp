#include "engine/scene/RenderTexture.h"

#include "engine/base/Log.h"
#include "engine/render/ActiveBackend.h"
#include "engine/render/Png.h"
#include "engine/scene/RenderContext.h"

namespace eng {

RenderTexture::RenderTexture(int width, int height) : image_(width, height, 0) {
  setAnchorPoint({0.5f, 0.5f});
  setContentSize({float(image_.width), float(image_.height)});
}

RenderTexture::~RenderTexture() { forgetPicture(image_); }

// Both go through a list, so that whichever back end draws the frame also draws the picture.
void RenderTexture::clear(Color4 color) {
  DrawList list;
  list.setTarget(&image_);
  list.clear(color);
  executeList(image_, list);
}

void RenderTexture::drawNode(const Node& node) {
  if (image_.empty()) return;
  DrawList list;
  list.setTarget(&image_);
  RenderContext context{image_, {}, &list};
  node.visit(context, flipY(float(image_.height)));
  executeList(image_, list);
}

void RenderTexture::readBack() const { readBackPicture(image_); }

bool RenderTexture::saveToFile(const std::string& path) const {
  // Saved pictures go into the data directory, whose path ends with a separator; a bare file
  // name means there is none this run, and the working directory is no place for them.
  if (path.find('/') == std::string::npos) {
    log("RENDERTEXTURE: not saving %s: there is no data directory this run", path.c_str());
    return false;
  }
  readBack();
  std::string error;
  if (writePng(path, image_, &error)) return true;
  log("RENDERTEXTURE: cannot save %s: %s", path.c_str(), error.c_str());
  return false;
}

void RenderTexture::draw(RenderContext& context, const Affine& nodeToTarget) const {
  if (image_.empty() || getOpacity() == 0) return;
  ImageDraw d;
  d.source = &image_;
  d.sourceRect = {0, 0, float(image_.width), float(image_.height)};
  d.toTarget = nodeToTarget * flipY(float(image_.height));
  d.color.a = float(getOpacity()) / 255.0f;
  d.clip = context.clip;
  context.draw(d);
}

}  // namespace eng
