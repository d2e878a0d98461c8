// The log's sinks and the capture that tests read.
#include "engine/log/log.h"

#include <algorithm>
#include <cstdio>

namespace nr::log {

namespace {
// Holds the settings, open file, kept lines and live captures that all the log functions share
// through state(). write() hands a line to the captures first, then applies the level filter, and
// what passes goes to the recent list, stderr and the file.
struct State {
  Level min_level = Level::debug;
  bool to_stderr = true;
  std::FILE* file = nullptr;
  std::vector<LogCapture*> captures;
  std::vector<Line> recent;
  uint64_t recent_total = 0;
};
// Built on first use, so logging also works from the initialisers of other static objects.
State& state() {
  static State s;
  return s;
}
constexpr size_t kRecentMax = 4096;
const char* prefix(Level l) {
  switch (l) {
    case Level::debug: return "debug: ";
    case Level::info: return "";
    case Level::warning: return "warning: ";
    case Level::error: return "error: ";
  }
  return "";
}
}  // namespace

void write(Level level, std::string_view text) {
  State& s = state();
  for (LogCapture* c : s.captures) c->lines_.push_back({level, std::string(text)});
  if (level < s.min_level) return;
  if (s.recent.size() >= kRecentMax) s.recent.erase(s.recent.begin(), s.recent.begin() + kRecentMax / 2);
  s.recent.push_back({level, std::string(text)});
  ++s.recent_total;
  if (s.to_stderr) std::fprintf(stderr, "%s%.*s\n", prefix(level), int(text.size()), text.data());
  if (s.file) {
    std::fprintf(s.file, "%s%.*s\n", prefix(level), int(text.size()), text.data());
    // Flushed line by line, so what was written survives a crash of the program.
    std::fflush(s.file);
  }
}

void set_file(const std::string& path) {
  // If the file cannot be opened, `file` stays null and file output is simply off.
  State& s = state();
  if (s.file) std::fclose(s.file);
  s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void set_min_level(Level level) { state().min_level = level; }
void set_stderr(bool enabled) { state().to_stderr = enabled; }
const std::vector<Line>& recent() { return state().recent; }
uint64_t recent_total() { return state().recent_total; }
void clear_recent() { state().recent.clear(); }

LogCapture::LogCapture() { state().captures.push_back(this); }
// Takes the capture off the list, as write() would otherwise use a dead pointer.
LogCapture::~LogCapture() {
  auto& c = state().captures;
  c.erase(std::remove(c.begin(), c.end(), this), c.end());
}

bool LogCapture::contains(std::string_view needle) const { return count(needle) > 0; }

// Counts matching lines, not occurrences within a line.
int LogCapture::count(std::string_view needle) const {
  return int(std::count_if(lines_.begin(), lines_.end(),
                           [&](const Line& l) { return l.text.find(needle) != std::string::npos; }));
}

std::string LogCapture::joined() const {
  std::string out;
  for (const Line& l : lines_) {
    out += l.text;
    out += '\n';
  }
  return out;
}

}  // namespace nr::log
