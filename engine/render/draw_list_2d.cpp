/*
 * Hands out the current draw list, calling missingRuntime when none is set.
 */
#include "engine/render/draw_list_2d.h"

#include "engine/core/missing_runtime.h"

namespace engine::render {

DrawList2D& DrawList2D::current() {
  if (!current_) core::missingRuntime("DrawList2D");
  return *current_;
}

}  // namespace engine::render
