#pragma once
// Makes the secret card's component known to scene files.
namespace game::cards {

void registerCardsTypes();

}  // namespace game::cards
