/*
 * Passes each log line, on the caller's thread, to the registered sinks in the order they were
 * added. One mutex guards the sink list, the ids and the quiet flag, and is held while sinks run.
 * A sink therefore must not log or add or remove sinks itself, as the mutex is not recursive.
 * LogCapture is a sink that stores lines under a second mutex of its own.
 */
#include "engine/core/log.h"

#include <cstdio>
#include <fstream>
#include <memory>

namespace engine::core {
namespace {

struct SinkEntry {
  int id;
  Log::Sink sink;
  bool terminal;
};

struct LogState {
  std::mutex mutex;
  std::vector<SinkEntry> sinks;
  int nextId = 1;
  bool terminalQuiet = false;
};

LogState& state() {
  // Built on first use, so code that logs during static initialisation finds it ready.
  static LogState s;
  return s;
}

int addSinkEntry(Log::Sink sink, bool terminal) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  int id = s.nextId++;
  s.sinks.push_back({id, std::move(sink), terminal});
  return id;
}

const char* prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Warning: return "W ";
    case LogLevel::Error: return "E ";
    case LogLevel::Info: break;
  }
  return "";
}

}  // namespace

void Log::write(LogLevel level, std::string_view text) {
  LogState& s = state();
  LogLine line{level, std::string(text)};
  std::lock_guard lock(s.mutex);
  for (const SinkEntry& entry : s.sinks) {
    // Quiet skips terminal sinks only, and they stay registered.
    if (entry.terminal && s.terminalQuiet) continue;
    entry.sink(line);
  }
}

int Log::addSink(Sink sink) { return addSinkEntry(std::move(sink), false); }

void Log::removeSink(int id) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

int Log::addTerminalSink() {
  return addSinkEntry(
      [](const LogLine& line) {
        std::fprintf(stderr, "%s%s\n", prefix(line.level), line.text.c_str());
        std::fflush(stderr);
      },
      true);
}

bool Log::addFileSink(const std::string& path, int* id) {
  // Shared because std::function needs a copyable target and a stream is not; the file closes when
  // the last copy of the sink goes.
  auto file = std::make_shared<std::ofstream>(path, std::ios::app);
  // On failure no sink is added and *id keeps its old value.
  if (!*file) return false;
  int sinkId = addSinkEntry(
      [file](const LogLine& line) {
        *file << prefix(line.level) << line.text << '\n';
        file->flush();
      },
      false);
  if (id) *id = sinkId;
  return true;
}

void Log::setTerminalQuiet(bool quiet) {
  LogState& s = state();
  std::lock_guard lock(s.mutex);
  s.terminalQuiet = quiet;
}

LogCapture::LogCapture() {
  sink_ = Log::addSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

// removeSink waits for a write in progress, so no sink call can reach the lines or mutex once they
// are destroyed.
LogCapture::~LogCapture() { Log::removeSink(sink_); }

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

std::vector<std::string> LogCapture::texts() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  out.reserve(lines_.size());
  for (const LogLine& l : lines_) out.push_back(l.text);
  return out;
}

int LogCapture::count(std::string_view text) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const LogLine& l : lines_) n += l.text == text ? 1 : 0;
  return n;
}

bool LogCapture::contains(std::string_view part) const {
  std::lock_guard lock(mutex_);
  for (const LogLine& l : lines_) {
    if (l.text.find(part) != std::string::npos) return true;
  }
  return false;
}

void LogCapture::clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}

}  // namespace engine::core
