#include "engine/render/draw_list_2d.h"

namespace engine::render {

DrawList2D& DrawList2D::current() {
  static DrawList2D list;
  return list;
}

}  // namespace engine::render
