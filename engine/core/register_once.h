#pragma once
// Record types that files are read into register themselves before their first read, once:
// `core::registerOnce<registerTypes>()`. Loaders call it when they are registered at start, so
// that no read on a loading thread is the first (the type registry is not for several threads
// to change).
namespace engine::core {

template <void (*Register)()>
void registerOnce() {
  static const bool done = (Register(), true);
  (void)done;
}

}  // namespace engine::core
