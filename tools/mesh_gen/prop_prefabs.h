#pragma once
// The prefabs of loose track props: the traffic cone ("Prefabs/Props/cone"), a group whose child
// "cone" is the obstacle with its body, its "collider", shading and shadow; and the secret card
// ("Prefabs/Props/secret_card") with its children "card" and "card_glow"; and the street lamp
// of the channel ("Prefabs/Props/channel_lamp") with its "light" and its "glow" sprite.
#include <nlohmann/json.hpp>

namespace mesh_gen {

class PropPrefabs {
 public:
  static constexpr const char* kCone = "Prefabs/Props/cone";
  static constexpr const char* kSecretCard = "Prefabs/Props/secret_card";
  static constexpr const char* kCardMesh = "Meshes/Props/secret_card";
  static constexpr const char* kChannelLamp = "Prefabs/Props/channel_lamp";
  static constexpr const char* kLampHeadMesh = "Meshes/Props/lamp_head";

  static nlohmann::json cone();
  // Without its card number: each track gives it.
  static nlohmann::json secretCard();
  // A blinking lamp head at the top of its object (the scene places it on a post or a wall).
  static nlohmann::json channelLamp();
};

}  // namespace mesh_gen
