/*
 * Passes the folder's registration on to the card component itself.
 */
#include "game/cards/cards_types.h"

#include "game/cards/secret_card_controller.h"

namespace game::cards {

void registerCardsTypes() { SecretCardController::registerType(); }

}  // namespace game::cards
