#pragma once
// The runtime of a test, made as the game makes its own: headless, 1280 x 720, seed 1, searching
// the content of the source folder and of the build. Services a test keeps as its own members
// are lent to the runtime with borrowed().
#include <memory>

#include "engine/runtime/runtime.h"

namespace parking::testing {

engine::runtime::RuntimeOptions testRuntimeOptions();

// A pointer the runtime uses without owning: `service` must outlive the runtime.
template <class T>
std::shared_ptr<T> borrowed(T& service) {
  return std::shared_ptr<T>(std::shared_ptr<void>(), &service);
}

// A runtime for a test that is no fixture of ours (or needs one of its own for a while).
class TestRuntime {
 public:
  explicit TestRuntime(engine::runtime::RuntimeOptions options = testRuntimeOptions());
  engine::runtime::Runtime& operator*() { return runtime_; }
  engine::runtime::Runtime* operator->() { return &runtime_; }

 private:
  engine::runtime::Runtime runtime_;
};

}  // namespace parking::testing
