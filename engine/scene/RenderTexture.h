#pragma once
// An off-screen picture that nodes can be drawn into, shown like a sprite (anchor 0.5, 0.5;
// content size = its size in points) and saved as PNG with alpha.

#include <memory>
#include <string>

#include "engine/render/Rasterizer.h"
#include "engine/scene/Node.h"

namespace eng {

class RenderTexture : public Node {
 public:
  // `width` × `height` pixels, fully transparent.
  RenderTexture(int width, int height);
  ~RenderTexture() override;
  static std::unique_ptr<RenderTexture> create(int width, int height) {
    return std::make_unique<RenderTexture>(width, height);
  }

  void clear(Color4 color);
  // Draws `node` and its subtree into the picture at the node's current position, scale and
  // rotation, taking the picture's lower-left corner as the origin of the node's parent space.
  // Each node draws with its own blend factors, so a zero / one-minus-source-alpha stamp cuts
  // transparency into the picture.
  void drawNode(const Node& node);

  // Writes the picture to `path` (a full file path) as PNG with alpha; false (logged) on error.
  bool saveToFile(const std::string& path) const;

  // The pixels as last read back: what is drawn may live with the back end until saveToFile
  // or readBack.
  const Image& image() const { return image_; }
  Image& image() { return image_; }
  void readBack() const;

  void draw(RenderContext& context, const Affine& nodeToTarget) const override;

 private:
  // Mutable so that a const save can bring the pixels back from the back end.
  mutable Image image_;
};

}  // namespace eng
