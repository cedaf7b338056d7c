/*
 * Picks the texture and material names for a parked car once at start, loads both, and puts the
 * textured material on the listed parts. choosePaint decides from its arguments alone, without
 * touching the scene, while start reads the stored settings and hands them in. Empty names from it
 * lead to the same warning as a failed load.
 */
#include "game/traffic/npc_static_controller.h"

#include "engine/core/component_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"
#include "engine/platform/preference_store.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "game/data/io.h"

namespace game::traffic {

namespace {
constexpr const char* kLowMaterial = "Materials/NPC_low";
constexpr const char* kHighMaterial = "Materials/NPC_high";
constexpr const char* kLowMemoryKey = "sysLRAM";
}  // namespace

void NpcStaticController::registerType() {
  using namespace engine::core;
  registerEnum<NpcColorCollection>("NpcStaticController/NpcColorCollection", {{"SetA", 0}, {"SetB", 1}, {"SetC", 2}});
  registerComponent<NpcStaticController>("NpcStaticController")
      .field("selectColor", &NpcStaticController::selectColor)
      .field("Chassies", &NpcStaticController::Chassies)
      .field("Wheels", &NpcStaticController::Wheels);
}

// The low-memory test comes first, so it overrides both colour and quality. Otherwise SetB (1) at
// quality 2 gives the letter 'a' + 1 = 'b' and so Textures/npc_hi_col_b_x24 on the high material.
// A quality outside 0 to 3 falls back to the low texture of set a, whatever the colour.
NpcStaticController::Paint NpcStaticController::choosePaint(NpcColorCollection color, int quality, bool lowMemory) {
  const Paint fallback{"Textures/npc_lo_col_a_x48", kLowMaterial};
  if (lowMemory) return fallback;
  int set = static_cast<int>(color);
  // The enum can hold a number outside its three sets; the empty names make start skip both loads
  // and warn.
  if (set < 0 || set > 2) return {"", ""};
  std::string letter(1, static_cast<char>('a' + set));
  if (quality == 0 || quality == 1) return {"Textures/npc_lo_col_" + letter + "_x48", kLowMaterial};
  if (quality == 2 || quality == 3) return {"Textures/npc_hi_col_" + letter + "_x24", kHighMaterial};
  return fallback;
}

void NpcStaticController::start() {
  bool lowMemory = engine::platform::PreferenceStore::current().getInt(kLowMemoryKey, 0) != 0;
  Paint paint = choosePaint(selectColor, data::IO::Settings::Quality(), lowMemory);
  using engine::scene::Resources;
  loadedTex_ = paint.texture.empty() ? nullptr : Resources::load<engine::render::Texture>(paint.texture);
  loadedMat_ = paint.material.empty() ? nullptr : Resources::load<engine::render::Material>(paint.material);
  // One missing resource is enough to stop here, leaving the parts with the materials they had.
  if (!loadedTex_ || !loadedMat_) {
    auto* parent = transform().parent();
    auto* grand = parent ? parent->parent() : nullptr;
    engine::core::Log::warning("[NpcStaticController]: '" + gameObject().name() + "' in '" +
                               (grand ? grand->gameObject().name() : std::string()) + "/" +
                               (parent ? parent->gameObject().name() : std::string()) +
                               "' failed to load material or texture.");
    return;
  }
  applyMat_ = loadedMat_;
  applyMat_->setTexture("_MainTex", nullptr);
  applyMat_->setTexture("_MainTex", loadedTex_);
  for (const auto* list : {&Chassies, &Wheels}) {
    for (const auto& part : *list) {
      if (!part) continue;
      if (auto* r = part->getComponent<engine::render::MeshRenderer>()) r->setSharedMaterial(applyMat_);
    }
  }
}

}  // namespace game::traffic
