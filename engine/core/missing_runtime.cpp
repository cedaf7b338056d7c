/*
 * Writes the service's name to standard error, then aborts without running destructors.
 */
#include "engine/core/missing_runtime.h"

#include <cstdio>
#include <cstdlib>

namespace engine::core {

void missingRuntime(const char* service) {
  std::fprintf(stderr, "%s used while no runtime exists\n", service);
  std::fflush(stderr);
  std::abort();
}

}  // namespace engine::core
