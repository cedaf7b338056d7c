/*
 * Builds the prefabs of three small props as JSON: a cone that can be shoved about, a card with a
 * halo and a lamp that blinks. Each hangs its meshes on child objects and names a controller
 * component for the behaviour. Meshes, materials, clips and components are referred to by string,
 * so a name changed here must also change wherever it is defined.
 */
#include "tools/mesh_gen/prop_prefabs.h"

#include "tools/mesh_gen/car_prefab.h"
#include "tools/mesh_gen/prop_meshes.h"

namespace mesh_gen {
namespace {

using nlohmann::json;

json meshComponents(const std::string& mesh, const std::string& material) {
  return json::array({{{"type", "MeshFilter"}, {"fields", {{"mesh", mesh}}}},
                      {{"type", "MeshRenderer"}, {"fields", {{"materials", json::array({material})}}}}});
}

// The shadow mesh measures 1 x 1 on the ground, so the scale's x and z are the blob's size in
// metres.
json blob(const std::string& name, const json& position, const json& scale, const std::string& material) {
  return {{"name", name},
          {"transform", {{"position", position}, {"scale", scale}}},
          {"components", meshComponents(CarPrefab::kShadowMesh, material)}};
}

}  // namespace

json PropPrefabs::cone() {
  const double base = PropMeshes::kConeBase;
  json body = meshComponents("Meshes/Props/cone", "Materials/Props/cone_high");
  // A light plastic cone: the car shoves it aside and the lift throws it up a metre or so.
  body.push_back({{"type", "Rigidbody"}, {"fields", {{"mass", 2.5}, {"angularDrag", 0.2}}}});
  // The blob paths start at the prefab's root, whose child "cone" holds "ao" and "shadow";
  // renaming any of these objects means changing the paths too. MatHigh is the same material that
  // the mesh renderer starts with.
  body.push_back({{"type", "ObstacleController"},
                  {"fields",
                   {{"TerminateTimeInSec", 3},
                    {"liftForce", 9.0},
                    {"cogDepth", -0.12},
                    {"AmbientOcclusion", "cone/ao"},
                    {"Shadow", "cone/shadow"},
                    {"LightDirection", 35.0},
                    {"MatLow", "Materials/Props/cone_low"},
                    {"MatMedium", "Materials/Props/cone_medium"},
                    {"MatHigh", "Materials/Props/cone_high"}}}});
  // The moving body collides through a simpler mesh with few faces, taken as convex, rather than
  // through the visible cone.
  json collider{{"name", "collider"},
                {"components",
                 json::array({{{"type", "MeshCollider"},
                               {"fields", {{"sharedMesh", "Meshes/Props/cone_collider"}, {"convex", true}}}}})}};
  // With a base of 0.36 the ao blob is about 0.61 square and the shadow about 0.50 by 0.94, its
  // centre pushed 0.22 along z. The heights 0.01 and 0.015 lift both off the ground and apart from
  // each other, since flat faces at one height would flicker.
  json children = json::array({collider,
                               blob("ao", json::array({0, 0.01, 0}), json::array({base * 1.7, 1, base * 1.7}),
                                    "Materials/Props/cone_ao"),
                               blob("shadow", json::array({0, 0.015, base * 0.6}),
                                    json::array({base * 1.4, 1, base * 2.6}), "Materials/Cars/shadow")});
  // The rigid body, its collider and both blobs sit together one level below the root, so the
  // blobs and collider are children of the object that gets shoved.
  json obstacle{{"name", "cone"}, {"components", body}, {"children", children}};
  return {{"name", "cone"}, {"children", json::array({obstacle})}};
}

json PropPrefabs::secretCard() {
  // For a 1 x 1 mesh centred on its origin, this card is 0.5 wide and 0.7 high and hangs between
  // 0.55 and 1.25 above the ground.
  json card{{"name", "card"},
            {"transform", {{"position", json::array({0, 0.9, 0})}, {"scale", json::array({0.5, 0.7, 1})}}},
            {"components", meshComponents(kCardMesh, "Materials/Props/secret_card")}};
  // The halo turns to the camera and fades out while a wall stands between them.
  json glowParts = meshComponents(CarPrefab::kGlowMesh, "Materials/Props/secret_card_glow");
  glowParts.push_back({{"type", "qxSceneGlow"},
                       {"fields",
                        {{"color", json::array({0.55, 0.85, 1.0, 1.0})},
                         {"visibilityRange", 60.0},
                         {"DisableType", "Fade"},
                         {"Intensity", {{"changeType", "Fade"}, {"changeSpeed", 3.0}}}}}});
  // The halo shares the card's centre height of 0.9; at 1.6 square it reaches from 0.1 to 1.7,
  // well past the card's edges.
  json glow{{"name", "card_glow"},
            {"transform", {{"position", json::array({0, 0.9, 0.02})}, {"scale", json::array({1.6, 1.6, 1})}}},
            {"components", glowParts}};
  return {{"name", "secret_card"},
          {"components", json::array({{{"type", "SecretCardController"}}})},
          {"children", json::array({card, glow})}};
}

json PropPrefabs::channelLamp() {
  json lightParts = meshComponents(kLampHeadMesh, "Materials/Props/lamp_lit");
  // Neither this clip nor the glow's plays by itself: both have playAutomatically off and wait to
  // be started.
  lightParts.push_back({{"type", "Animation"},
                        {"fields",
                         {{"playAutomatically", false},
                          {"clip", "Animations/channel_lamp_blink"},
                          {"clips", json::array({"Animations/channel_lamp_blink"})}}}});
  json glowParts = meshComponents(CarPrefab::kGlowMesh, "Materials/Props/lamp_glow");
  glowParts.push_back({{"type", "qxSceneGlow"},
                       {"fields",
                        {{"color", json::array({1.0, 0.82, 0.55, 1.0})},
                         {"visibilityRange", 120.0},
                         {"DisableType", "Fade"},
                         {"Zoom", {{"enable", true}, {"minZoom", 0.6}, {"maxZoom", 2.2}, {"minDist", 2.0}, {"maxDist", 30.0}}}}}});
  glowParts.push_back({{"type", "Animation"},
                       {"fields",
                        {{"playAutomatically", false},
                         {"clips", json::array({"Animations/channel_lamp_glow_blink"})}}}});
  json light{{"name", "light"}, {"components", lightParts}};
  // The halo is centred on the lamp head and, before the zoom applies, is 0.9 across against the
  // head's 0.3, so it shows all round it.
  json glow{{"name", "glow"},
            {"transform", {{"position", json::array({0, 0, 0})}, {"scale", json::array({0.9, 0.9, 1})}}},
            {"components", glowParts}};
  return {{"name", "channel_lamp"},
          {"components", json::array({{{"type", "ChannelBlinkLight"},
                                       {"fields", {{"LightOption", "Blink"}, {"JumpIn", "Randomized"}}}}})},
          {"children", json::array({light, glow})}};
}

}  // namespace mesh_gen
