/*
 * Turns physics callbacks into an ordered list that a test can query after stepping the world.
 * Collision callbacks go through add(), trigger callbacks append directly, and both searches
 * compare the label exactly, so "enter" does not match "trigger enter".
 */
#pragma once
// A component that writes down every contact and trigger callback it receives.
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"

namespace parking::testing {

class ContactRecorder : public engine::core::Component {
 public:
  struct Entry {
    std::string what;   // "enter", "stay", "exit", "trigger enter", ...
    std::string other;  // the other object's name ("" when it is gone)
    // Stays default-constructed for trigger entries, which hold just the label and the name.
    engine::physics::Collision collision;
  };
  std::vector<Entry> entries;

  void onCollisionEnter(const engine::physics::Collision& c) override { add("enter", c); }
  void onCollisionStay(const engine::physics::Collision& c) override { add("stay", c); }
  void onCollisionExit(const engine::physics::Collision& c) override { add("exit", c); }
  void onTriggerEnter(engine::physics::Collider& o) override { entries.push_back({"trigger enter", o.gameObject().name(), {}}); }
  void onTriggerStay(engine::physics::Collider& o) override { entries.push_back({"trigger stay", o.gameObject().name(), {}}); }
  void onTriggerExit(engine::physics::Collider& o) override { entries.push_back({"trigger exit", o.gameObject().name(), {}}); }

  int count(const std::string& what) const {
    int n = 0;
    for (const auto& e : entries) n += e.what == what;
    return n;
  }
  // Returns the earliest match, or null when the label was not recorded. The pointer leads into
  // entries, so a later callback that grows the vector can leave it dangling; read it before
  // stepping again.
  const Entry* first(const std::string& what) const {
    for (const auto& e : entries) {
      if (e.what == what) return &e;
    }
    return nullptr;
  }

 private:
  void add(const char* what, const engine::physics::Collision& c) {
    entries.push_back({what, c.gameObject ? c.gameObject->name() : "", c});
  }
};

}  // namespace parking::testing
