#pragma once
// A scene is the root of what the director runs; a layer is a full-screen node that the game's
// screens derive from. Both have anchor (0, 0) and the visible size as content size.

#include <memory>
#include <string>

#include "engine/scene/Node.h"

namespace eng {

class Scene : public Node {
 public:
  // `name` is what the trace reports when the scene starts running (the game's class name).
  Scene(std::string name, Size visibleSize) : name_(std::move(name)) { setContentSize(visibleSize); }
  static std::unique_ptr<Scene> create(std::string name, Size visibleSize) {
    return std::make_unique<Scene>(std::move(name), visibleSize);
  }
  const std::string& name() const { return name_; }

 private:
  std::string name_;
};

class Layer : public Node {
 public:
  explicit Layer(Size visibleSize) { setContentSize(visibleSize); }
};

}  // namespace eng
