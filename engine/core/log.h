#pragma once
// The one log of the game. Every message goes through here, from any thread; sinks write it to
// the terminal or a file, and a LogCapture lets tests read what was logged.
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine::core {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

class Log {
 public:
  using Sink = std::function<void(const LogLine&)>;

  static void info(std::string_view text) { write(LogLevel::Info, text); }
  static void warning(std::string_view text) { write(LogLevel::Warning, text); }
  static void error(std::string_view text) { write(LogLevel::Error, text); }
  static void write(LogLevel level, std::string_view text);

  // Returns an id for removeSink.
  static int addSink(Sink sink);
  static void removeSink(int id);

  // Writes to standard error ("W " and "E " before warnings and errors).
  static int addTerminalSink();
  // Appends to a file; false when it cannot be opened.
  static bool addFileSink(const std::string& path, int* id = nullptr);
  // Keeps the terminal quiet (tests and benchmarks); file sinks and captures still receive lines.
  static void setTerminalQuiet(bool quiet);
};

// Records every line logged while it exists.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  std::vector<std::string> texts() const;
  // How many lines are exactly `text`.
  int count(std::string_view text) const;
  // Whether a line contains `part`.
  bool contains(std::string_view part) const;
  void clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  int sink_ = 0;
};

}  // namespace engine::core
