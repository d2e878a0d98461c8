// The table of process-wide values a session script may set and expect.
#include "engine/session/session_globals.h"

namespace nr {

namespace {
std::map<std::string, SessionGlobals::Entry, std::less<>>& entries() {
  static std::map<std::string, SessionGlobals::Entry, std::less<>> m;
  return m;
}
}  // namespace

void SessionGlobals::add(std::string name, Entry e) { entries()[std::move(name)] = std::move(e); }

const SessionGlobals::Entry* SessionGlobals::find(std::string_view name) {
  auto it = entries().find(name);
  return it == entries().end() ? nullptr : &it->second;
}

JsonValue SessionGlobals::dump() {
  JsonValue o = JsonValue::object();
  for (auto& [n, e] : entries()) o.set(n, e.get());
  return o;
}

}  // namespace nr
