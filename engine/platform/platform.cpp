// Platform: the link filter and the desktop link opener, quit, package identifier, clipboard.
#include "engine/platform/platform.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <type_traits>

#include "engine/log/log.h"

// Filters links and hands accepted ones to a hook or a spawned desktop program, and holds the quit
// flag, package identifier and copied texts. A link passes the filter, is recorded, and then stops
// there, goes to the hook, or reaches the spawner, which adds a process id to a list. That list is
// drained by the reaper, which runs at frame end, on destruction and on an explicit wait. The JSON
// dump reads the same recorded state back, together with the calls noted by the Android bridge.
extern char** environ;

namespace nr {

static_assert(std::is_same_v<pid_t, int>, "opener process ids are kept as int");

namespace {

constexpr size_t kMaxLinkLength = 4096;
constexpr const char* kDefaultPackageId = "com.nightrun.game";

char lower(char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; }

bool equals_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

}  // namespace

// The bridge's callback captures this, so text shared through the bridge takes the same path as a
// direct clipboard copy. That pointer stays valid because the class can't be copied and owns the
// bridge.
Platform::Platform(PlatformSettings settings)
    : settings_(std::move(settings)), android_([this](std::string_view text) { copy_to_clipboard(text); }) {
  if (!valid_package_id(settings_.package_id)) {
    log::error("platform: '{}' is not a package identifier; using {}", settings_.package_id, kDefaultPackageId);
    settings_.package_id = kDefaultPackageId;
  }
}

// Collects only openers that have already ended, so one still running does not hold up shut-down.
Platform::~Platform() { reap_openers(false); }

// ---------------------------------------------------------------------------------------------
// Links

bool Platform::link_allowed(std::string_view url) {
  if (url.empty() || url.size() > kMaxLinkLength) return false;
  // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would be negative
  // and count as control characters.
  for (char c : url)
    if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) return false;
  size_t colon = url.find(':');
  if (colon == std::string_view::npos) return false;
  std::string_view scheme = url.substr(0, colon);
  if (!equals_folded(scheme, "http") && !equals_folded(scheme, "https") && !equals_folded(scheme, "market"))
    return false;
  std::string_view rest = url.substr(colon + 1);
  if (!rest.starts_with("//")) return false;
  rest.remove_prefix(2);
  // The host (or, for market links, the store action such as "details") must be there.
  size_t end = rest.find_first_of("/?#");
  return end != 0 && !rest.empty();
}

bool Platform::open_link(std::string_view url) {
  if (!link_allowed(url)) {
    log::warn("platform: refused to open the link '{}': only http, https and market links open",
              url.substr(0, 200));
    return false;
  }
  // Recorded before any attempt to open, so the link stays listed even if the hook or the opener
  // then fails.
  links_.emplace_back(url);
  if (!settings_.open_links) return true;
  if (link_hook_) return link_hook_(url);
  return spawn_opener(links_.back());
}

bool Platform::spawn_opener(const std::string& url) {
#ifdef __EMSCRIPTEN__
  // A page starts no programs: the window's hook hands links to the browser.
  log::warn("platform: no link opener in the browser for '{}'", url.substr(0, 200));
  return false;
#endif
  // The link is one argument of its own: nothing in it is read by a shell.
  std::string program = settings_.link_opener;
  // argv takes mutable char pointers, hence local copies of both strings, which must outlive the
  // spawn call.
  std::string link = url;
  char* argv[] = {program.data(), link.data(), nullptr};

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  pid_t pid = 0;
  // posix_spawnp returns the error number itself, so rc rather than errno goes to strerror.
  int rc = posix_spawnp(&pid, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    log::warn("platform: could not start '{}' to open a link: {}", program, std::strerror(rc));
    return false;
  }
  openers_.push_back(pid);
  return true;
}

void Platform::reap_openers(bool wait) {
  std::erase_if(openers_, [wait](int pid) {
    int status = 0;
    pid_t r;
    do {
      // WNOHANG makes waitpid return 0 for a running child. An interrupted blocking wait is
      // retried, since the -1 would otherwise drop the id with the child still unreaped.
      r = waitpid(pid, &status, wait ? 0 : WNOHANG);
    } while (r < 0 && errno == EINTR);
    if (r == 0) return false;  // still running
    if (r == pid && WIFEXITED(status) && WEXITSTATUS(status) != 0)
      log::warn("platform: the link opener ended with status {}", WEXITSTATUS(status));
    return true;  // ended (or not ours to wait for)
  });
}

// ---------------------------------------------------------------------------------------------
// Quit, package identifier, clipboard

void Platform::quit() {
  if (!quit_) log::info("platform: quit requested");
  quit_ = true;
}

bool Platform::valid_package_id(std::string_view id) {
  // Dotted segments, each a letter followed by letters, digits or '_'; at least two segments.
  int segments = 0;
  size_t i = 0;
  while (true) {
    if (i >= id.size()) return false;
    char c = id[i];
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) return false;
    ++i;
    while (i < id.size() && id[i] != '.') {
      c = id[i];
      if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
      ++i;
    }
    ++segments;
    // "com.game" ends here with two segments and passes; "com" ends with one and fails. "com."
    // steps over its dot and fails the length test at the top of the loop.
    if (i == id.size()) return segments >= 2;
    ++i;  // the dot
  }
}

bool Platform::set_package_id(std::string_view id) {
  if (!valid_package_id(id)) {
    log::error("platform: '{}' is not a package identifier; it stays {}", id, settings_.package_id);
    return false;
  }
  settings_.package_id = std::string(id);
  return true;
}

void Platform::copy_to_clipboard(std::string_view text) {
  clipboard_.emplace_back(text);
  if (clipboard_hook_) clipboard_hook_(text);
}

JsonValue Platform::to_json() const {
  JsonValue out = JsonValue::object();
  JsonValue links = JsonValue::array();
  for (const std::string& l : links_) links.push_back(l);
  out.set("links", std::move(links));
  out.set("quit", quit_);
  out.set("package_id", settings_.package_id);
  JsonValue clip = JsonValue::array();
  for (const std::string& t : clipboard_) clip.push_back(t);
  out.set("clipboard", std::move(clip));
  JsonValue calls = JsonValue::array();
  for (const AndroidCall& c : android_.calls()) calls.push_back(c.describe());
  out.set("android_calls", std::move(calls));
  return out;
}

}  // namespace nr
