// AndroidBridge: the engine's bridge to Android classes. On Android the device layer will pass
// these calls to Java; on the desktop (and headless) it is a stand-in that records every call
// (class, method, arguments, result) and plays the few classes the game uses:
//
// - "android.content.Intent": made with no arguments (or an action); setAction, setType,
//   putExtra (string or object extras), getAction, getType, getStringExtra; the static strings
//   ACTION_SEND, ACTION_VIEW, ACTION_CHOOSER, EXTRA_SUBJECT, EXTRA_TEXT, EXTRA_INTENT, EXTRA_TITLE
//   with Android's values; the static createChooser(intent, title), a chooser intent wrapping it.
// - The current activity (current_activity(), or SDL's static "org.libsdl.app.SDLActivity"
//   getContext()): startActivity with a plain-text send intent, or a chooser of one, shares its
//   text; on the desktop sharing copies the text to the clipboard (through the share hook).
//
// Any other class or method is recorded and returns null, with one warning per class and method.
// A call on an object the bridge never handed out is recorded, warned about and returns null.
#pragma once

#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace nr {

// An object the bridge handed out; id 0 is none.
struct AndroidObject {
  int id = 0;
  bool valid() const { return id > 0; }
  bool operator==(const AndroidObject&) const = default;
};

// An argument or result: null, a string, or an object.
struct AndroidValue {
  enum class Kind { null, string, object };
  Kind kind = Kind::null;
  std::string text;
  AndroidObject object;

  AndroidValue() = default;
  AndroidValue(const char* s) : kind(Kind::string), text(s) {}
  AndroidValue(std::string s) : kind(Kind::string), text(std::move(s)) {}
  AndroidValue(std::string_view s) : kind(Kind::string), text(s) {}
  AndroidValue(AndroidObject o) : kind(o.valid() ? Kind::object : Kind::null), object(o) {}

  bool is_null() const { return kind == Kind::null; }
  bool is_string() const { return kind == Kind::string; }
  bool is_object() const { return kind == Kind::object; }
  bool operator==(const AndroidValue&) const = default;
};

struct AndroidCall {
  enum class Kind { create, get_static, call_static, call };
  Kind kind = Kind::call;
  std::string class_name;  // the class made, read or called; for `call`, the object's class
  AndroidObject object;    // `call`: the object called; `create`: the object made
  std::string method;      // method or static field; empty for `create`
  std::vector<AndroidValue> args;
  AndroidValue result;

  // One line for logs, dumps and tests:
  //   new android.content.Intent() -> android.content.Intent#1
  //   android.content.Intent.ACTION_SEND -> "android.intent.action.SEND"
  //   android.content.Intent#1.setType("text/plain") -> android.content.Intent#1
  std::string describe() const;
};

class AndroidBridge {
 public:
  using ShareHook = std::function<void(std::string_view text)>;

  explicit AndroidBridge(ShareHook share = {}) : share_(std::move(share)) {}

  AndroidObject create(std::string_view class_name, std::vector<AndroidValue> args = {});
  AndroidValue get_static(std::string_view class_name, std::string_view field);
  AndroidValue call(std::string_view class_name, std::string_view method, std::vector<AndroidValue> args = {});
  AndroidValue call(AndroidObject object, std::string_view method, std::vector<AndroidValue> args = {});
  // The activity the engine runs in ("obtain the current activity from the engine's player").
  AndroidObject current_activity();

  const std::vector<AndroidCall>& calls() const { return calls_; }
  void clear_calls() { calls_.clear(); }
  std::string class_of(AndroidObject object) const;  // empty for an object never handed out

 private:
  struct Object {
    std::string class_name;
    std::string action, type;
    std::vector<std::pair<std::string, AndroidValue>> extras;
    const AndroidValue* extra(std::string_view key) const;
  };

  Object* find(AndroidObject o);
  AndroidObject make(std::string class_name);
  AndroidValue intent_call(AndroidObject self, Object& intent, std::string_view method,
                           const std::vector<AndroidValue>& args, bool& known);
  AndroidValue start_activity(const std::vector<AndroidValue>& args);
  void warn_unknown(std::string_view class_name, std::string_view method);

  ShareHook share_;
  std::vector<Object> objects_;  // object id n is objects_[n - 1]
  std::vector<AndroidCall> calls_;
  std::set<std::string, std::less<>> warned_;
  AndroidObject activity_;
};

}  // namespace nr
