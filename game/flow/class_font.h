#pragma once
// Gives the screen text on its object the font of the screen's resolution class ("Fonts/" +
// name + "_LD", "_MD" or "_HD") as soon as it is created, so that the screen's controller reads
// the finished element; a size per class may replace the font's own.
#include <string>

#include "engine/core/component.h"

namespace game::flow {

class ClassFont : public engine::core::Component {
 public:
  static void registerType();

  // Font name without the class suffix ("Text").
  std::string FontName;
  // Pixel sizes for "ld", "md" and "hd"; 0 keeps the font's own size.
  int ldSize = 0;
  int mdSize = 0;
  int hdSize = 0;

  void awake() override;
};

}  // namespace game::flow
