#pragma once
// Services reach the state of the runtime that exists; a call without one is a programming error
// that ends the program with the service's name.
namespace engine::core {

[[noreturn]] void missingRuntime(const char* service);

}  // namespace engine::core
