#pragma once
// A value or the message saying why there is none: what every load and platform call returns
// instead of throwing, so that callers can log one line and go on.
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace engine::core {

template <class T>
class [[nodiscard]] Result {
 public:
  // Implicit, so that a function can `return value;`, also of a type that converts to T (a
  // shared_ptr of a derived class).
  Result(T value) : value_(std::move(value)) {}
  template <class U>
    requires(std::is_convertible_v<U, T> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             !std::is_same_v<std::remove_cvref_t<U>, Result>)
  Result(U&& value) : value_(T(std::forward<U>(value))) {}

  static Result failure(std::string message) {
    Result r;
    r.error_ = message.empty() ? std::string("unknown error") : std::move(message);
    return r;
  }

  bool ok() const { return value_.has_value(); }
  explicit operator bool() const { return ok(); }

  // Only when ok().
  T& value() & { return *value_; }
  const T& value() const& { return *value_; }
  T&& value() && { return std::move(*value_); }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

  // Empty when ok().
  const std::string& error() const { return error_; }

 private:
  Result() = default;

  std::optional<T> value_;
  std::string error_;
};

// The result of an operation that gives nothing back but may fail.
using Status = Result<std::monostate>;

inline Status okStatus() { return std::monostate{}; }

}  // namespace engine::core
