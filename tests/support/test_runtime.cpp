/*
 * Supplies the default options for test runtimes and a standalone runtime built from them, with
 * terminal logging quieted.
 */
#include "tests/support/test_runtime.h"

#include <utility>

#include "engine/core/log.h"

namespace parking::testing {

engine::runtime::RuntimeOptions testRuntimeOptions() {
  engine::runtime::RuntimeOptions options;
  // Compile-time macros locate both roots, the source tree's content listed first.
  options.contentRoots = {std::filesystem::path(PARKING_SOURCE_DIR) / "content", PARKING_GENERATED_CONTENT_DIR};
  return options;
}

TestRuntime::TestRuntime(engine::runtime::RuntimeOptions options) : runtime_(std::move(options)) {
  engine::core::Log::setTerminalQuiet(true);
}

}  // namespace parking::testing
