#pragma once
// The live instances of one component type in creation order, so that the renderer reaches
// every camera, renderer, light and emitter without a walk over the world. Instances add
// themselves when made and remove themselves when deleted.
#include <algorithm>
#include <vector>

namespace engine::render {

template <class T>
class InstanceRegistry {
 public:
  void add(T* item) { items_.push_back(item); }
  void remove(T* item) {
    auto it = std::find(items_.begin(), items_.end(), item);
    if (it != items_.end()) items_.erase(it);
  }
  const std::vector<T*>& items() const { return items_; }

 private:
  std::vector<T*> items_;
};

}  // namespace engine::render
