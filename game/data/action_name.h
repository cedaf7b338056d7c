#pragma once
// The tapped link that a tap report names (by number).
namespace game::data {

enum class ActionName {
  MoreGamesButton = 0,  // the main menu's button for more of the studio's games
  AdImage = 1,          // a tap on the cross-promotion picture
  Fasche = 2,           // the main menu's link to the studio's social page
};

}  // namespace game::data
