// Platform: the services the game asks of the machine it runs on: opening a link, quitting, the
// application's package identifier, the key-down test, the clipboard, and the bridge to Android
// classes (AndroidBridge; on the desktop a recording stand-in whose share copies to the clipboard).
//
// Rules:
// - Links. Only http, https and market links are accepted (scheme in any case, "://" and a host
//   after it), at most 4096 bytes and without blanks or control characters; any other is refused
//   with a warning and opens nothing. Every accepted link is kept in opened_links(). It is really
//   opened only when the open_links setting allows it (off by default, so tests and headless runs
//   never start a browser): through the link hook when the device layer set one, otherwise on
//   the desktop by starting the link opener program (xdg-open) with the link as its own argument,
//   never through a shell. Opener processes are reaped at the end of each frame.
// - Quit sets a flag the application reads after the frame; the frame itself goes on.
// - The package identifier is a setting (default "com.nightrun.game"). It goes into store links,
//   so only a dotted Java package name is taken ("com.studio.game"); another is refused with an
//   error and the previous one stays.
// - key_down(name) asks the function the application wires to the input state; unwired, every
//   key reads up.
// - Clipboard. Every text copied is kept in clipboard_texts() and handed to the clipboard hook
//   the device layer sets (the desktop window's clipboard); without a hook it is only kept.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/service.h"
#include "engine/json/json_value.h"
#include "engine/platform/android_bridge.h"

namespace nr {

struct PlatformSettings {
  bool open_links = false;                        // really open accepted links
  std::string package_id = "com.nightrun.game";   // the application's package identifier
  std::string link_opener = "xdg-open";           // desktop program given each link (found on PATH)
};

class Platform : public Service {
 public:
  using LinkHook = std::function<bool(std::string_view url)>;
  using KeySource = std::function<bool(std::string_view name)>;
  using ClipboardHook = std::function<void(std::string_view text)>;

  explicit Platform(PlatformSettings settings = {});
  ~Platform() override;
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  const char* service_name() const override { return "platform"; }
  void end_frame(World&) override { reap_openers(false); }

  // Links. Returns false for a refused link (and when really opening it failed).
  bool open_link(std::string_view url);
  static bool link_allowed(std::string_view url);
  const std::vector<std::string>& opened_links() const { return links_; }
  void set_open_links(bool allowed) { settings_.open_links = allowed; }
  void set_link_opener(std::string program) { settings_.link_opener = std::move(program); }
  void set_link_hook(LinkHook hook) { link_hook_ = std::move(hook); }
  // Waits for the opener processes started so far (shut-down, tests).
  void wait_for_openers() { reap_openers(true); }

  // Quit
  void quit();
  bool quit_requested() const { return quit_; }

  // Package identifier
  const std::string& package_id() const { return settings_.package_id; }
  bool set_package_id(std::string_view id);
  static bool valid_package_id(std::string_view id);

  // Key-down test
  void set_key_source(KeySource source) { key_source_ = std::move(source); }
  bool key_down(std::string_view name) const { return key_source_ && key_source_(name); }

  // Clipboard
  void copy_to_clipboard(std::string_view text);
  void set_clipboard_hook(ClipboardHook hook) { clipboard_hook_ = std::move(hook); }
  const std::vector<std::string>& clipboard_texts() const { return clipboard_; }

  // The bridge to Android classes
  AndroidBridge& android() { return android_; }
  const AndroidBridge& android() const { return android_; }

  // Links, quit, package, clipboard texts and bridge calls, for session dumps.
  JsonValue to_json() const;

 private:
  bool spawn_opener(const std::string& url);
  void reap_openers(bool wait);

  PlatformSettings settings_;
  std::vector<std::string> links_;
  LinkHook link_hook_;
  std::vector<int> openers_;  // process ids of link openers not yet reaped
  bool quit_ = false;
  KeySource key_source_;
  ClipboardHook clipboard_hook_;
  std::vector<std::string> clipboard_;
  AndroidBridge android_;
};

}  // namespace nr
