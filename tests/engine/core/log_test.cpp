/*
 * Checks two receivers of log lines: an in-memory capture fed from several threads, and a file
 * sink that puts a level letter before the text.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"

namespace {

using namespace engine::core;

TEST(Log, CaptureSeesLinesFromEveryThreadWithTheirLevels) {
  Log::setTerminalQuiet(true);
  LogCapture capture;
  Log::warning("[IO]: Requested key not found: Common_0_1");
  std::vector<std::thread> threads;
  for (int i = 0; i < 4; ++i) threads.emplace_back([] { Log::info("[PolicyConsent]: Request: State<Required>"); });
  // Counting has to wait for all four threads, or lines could still be arriving.
  for (auto& t : threads) t.join();
  EXPECT_EQ(capture.count("[PolicyConsent]: Request: State<Required>"), 4);
  ASSERT_FALSE(capture.lines().empty());
  // Logged before the threads started, so the warning must come first.
  EXPECT_EQ(capture.lines().front().level, LogLevel::Warning);
  EXPECT_TRUE(capture.contains("Common_0_1"));
}

TEST(Log, FileSinkAppendsLines) {
  std::string path = ::testing::TempDir() + "/parking_log_test.txt";
  // The sink appends, so an old file would supply the first line.
  std::remove(path.c_str());
  int id = 0;
  ASSERT_TRUE(Log::addFileSink(path, &id));
  Log::error("boom");
  Log::removeSink(id);
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "E boom");
  EXPECT_FALSE(Log::addFileSink("/nonexistent/dir/file.txt"));
}

}  // namespace
