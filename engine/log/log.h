// The log: levelled lines to stderr and, optionally, a file. Tests capture lines with LogCapture.
// The game's own diagnostic lines ("#qv In Load Ads : ...") are written with info() verbatim.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nr::log {

enum class Level { debug, info, warning, error };

struct Line {
  Level level;
  std::string text;
};

void write(Level level, std::string_view text);
void set_file(const std::string& path);   // empty closes the file
void set_min_level(Level level);           // lines below it are dropped (stderr and file)
void set_stderr(bool enabled);             // tests and --quiet turn stderr off
// Every line written since start-up, up to a bounded count (the session dump reads these).
const std::vector<Line>& recent();
// How many lines have gone into recent() since start-up, those it has let go included: line
// number n (from 0) is recent()[n - (recent_total() - recent().size())] while it is kept.
uint64_t recent_total();
void clear_recent();

template <class... A>
void debug(fmt::format_string<A...> f, A&&... a) { write(Level::debug, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void info(fmt::format_string<A...> f, A&&... a) { write(Level::info, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void warn(fmt::format_string<A...> f, A&&... a) { write(Level::warning, fmt::format(f, std::forward<A>(a)...)); }
template <class... A>
void error(fmt::format_string<A...> f, A&&... a) { write(Level::error, fmt::format(f, std::forward<A>(a)...)); }

// Collects every line written while it lives (nested captures each see all lines).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool contains(std::string_view needle) const;
  int count(std::string_view needle) const;
  std::string joined() const;
  void clear() { lines_.clear(); }

 private:
  friend void write(Level, std::string_view);
  std::vector<Line> lines_;
};

}  // namespace nr::log
