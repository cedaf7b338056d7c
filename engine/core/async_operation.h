#pragma once
// Work that finishes in the background (a scene load, an HTTP request); routines can wait for it.
namespace engine::core {

class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool isDone() const = 0;
  // 0..1; 1 when done.
  virtual float progress() const { return isDone() ? 1.0f : 0.0f; }
};

}  // namespace engine::core
