#pragma once
// Commits the preference store at the end of every frame, so that a value set in a frame that
// ended is on disk even if the process dies right after.
#include "engine/core/frame_system.h"
#include "engine/platform/preference_store.h"

namespace engine::platform {

class PreferenceCommitter final : public core::FrameSystem {
 public:
  // Commits whatever store is current at the end of each frame.
  PreferenceCommitter() = default;
  // Commits this one store (which must outlive the committer).
  explicit PreferenceCommitter(PreferenceStore& store) : store_(&store) {}

  void endFrame() override { (store_ ? *store_ : PreferenceStore::current()).commit(); }

 private:
  PreferenceStore* store_ = nullptr;
};

}  // namespace engine::platform
