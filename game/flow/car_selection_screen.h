#pragma once
// The car selection of the main menu: the car's name, its stars or what unlocks it, and the way
// on to the themes for a car that is free.
#include <string>
#include <string_view>
#include <vector>

#include "game/flow/menu_screen.h"
#include "game/ui/menu_text_button.h"

namespace game::flow {

class CarSelectionScreen : public MenuScreen {
 public:
  using MenuScreen::MenuScreen;

  // The text of a caption record in the locked-car line's language rule: English for
  // "English", Russian for "Russian", German for every other language.
  static const std::string& lockLanguageText(const ui::MenuTextButton::CaptionProps::Alts& alts,
                                             std::string_view language);

  bool specialCondition() const { return specialCondition_; }
  bool locked() const { return locked_; }

  void refreshCarState();
  engine::core::Routine show(bool visible);
  void input();

 private:
  std::string lockTail(const std::vector<ui::MenuTextButton::CaptionProps::Alts>& alts, size_t index) const;
  void removeLockCopies() const;
  engine::core::Routine waitForTextField();

  bool specialCondition_ = false;
  bool locked_ = false;
};

}  // namespace game::flow
