#include "engine/render/DrawList.h"

namespace eng {

void SoftwareBackend::execute(const DrawList& list) {
  Image* target = &frame_;
  for (const DrawCommand& command : list.commands()) {
    if (auto* s = std::get_if<SetTarget>(&command))
      target = s->target ? s->target : &frame_;
    else if (auto* c = std::get_if<ClearTarget>(&command))
      clearImage(*target, c->color);
    else if (auto* f = std::get_if<FillRect>(&command))
      fillRect(*target, f->rect, f->color, f->blend);
    else if (auto* q = std::get_if<DrawQuad>(&command))
      drawImage(*target, q->draw);
  }
}

}  // namespace eng
