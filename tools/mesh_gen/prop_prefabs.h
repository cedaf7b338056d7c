#pragma once
// The prefabs of loose track props: the traffic cone ("Prefabs/Props/cone"), a group whose child
// "cone" is the obstacle with its body, its "collider", shading and shadow; and the secret card
// ("Prefabs/Props/secret_card") with its children "card" and "card_glow".
#include <nlohmann/json.hpp>

namespace mesh_gen {

class PropPrefabs {
 public:
  static constexpr const char* kCone = "Prefabs/Props/cone";
  static constexpr const char* kSecretCard = "Prefabs/Props/secret_card";
  static constexpr const char* kCardMesh = "Meshes/Props/secret_card";

  static nlohmann::json cone();
  // Without its card number: each track gives it.
  static nlohmann::json secretCard();
};

}  // namespace mesh_gen
