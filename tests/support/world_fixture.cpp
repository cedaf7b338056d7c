/*
 * Gives a test its runtime: configure() edits the options before construction, prepare() works on
 * the finished runtime.
 */
#include "tests/support/world_fixture.h"

#include <cmath>

#include "engine/core/log.h"

namespace parking::testing {

void WorldFixture::SetUp() {
  engine::core::Log::setTerminalQuiet(true);
  makeRuntime();
}

// Ends the runtime while services lent by a derived fixture's members still exist.
void WorldFixture::TearDown() { runtime_.reset(); }

void WorldFixture::restart() {
  // Without this reset the new runtime would be built while the old one still lives.
  runtime_.reset();
  makeRuntime();
}

void WorldFixture::makeRuntime() {
  engine::runtime::RuntimeOptions options = testRuntimeOptions();
  configure(options);
  runtime_ = std::make_unique<engine::runtime::Runtime>(std::move(options));
  prepare(*runtime_);
}

void WorldFixture::step(int frames, float dt) {
  for (int i = 0; i < frames; ++i) runtime_->frame(dt);
}

void WorldFixture::runFor(float seconds, float dt) {
  // Rounds up to whole frames; the 1e-4 stops a quotient like 60.00001 from becoming 61.
  int frames = static_cast<int>(std::ceil(seconds / dt - 1e-4f));
  step(frames, dt);
}

}  // namespace parking::testing
