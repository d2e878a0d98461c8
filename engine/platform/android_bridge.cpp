// AndroidBridge: the recording stand-in and its small model of intents and the activity.
#include "engine/platform/android_bridge.h"

#include <fmt/format.h>

#include "engine/log/log.h"

namespace nr {

namespace {

// Imitates intents and the current activity by comparing class and method names, and logs what was
// asked. Each public call works out its result first and then appends a record, so a record always
// holds the final result. Names without a model go through warn_unknown and are recorded all the
// same. Object handles are positions in a table that only grows, so an id stays good for the
// bridge's lifetime, while a pointer or reference into the table lasts only until the next make().
constexpr std::string_view kIntent = "android.content.Intent";
constexpr std::string_view kActivityClass = "org.libsdl.app.SDLActivity";
constexpr std::string_view kActionSend = "android.intent.action.SEND";
constexpr std::string_view kActionChooser = "android.intent.action.CHOOSER";
constexpr std::string_view kExtraText = "android.intent.extra.TEXT";
constexpr std::string_view kExtraIntent = "android.intent.extra.INTENT";
constexpr std::string_view kExtraTitle = "android.intent.extra.TITLE";

struct StaticString {
  std::string_view field, value;
};
constexpr StaticString kIntentStatics[] = {
    {"ACTION_SEND", kActionSend},
    {"ACTION_VIEW", "android.intent.action.VIEW"},
    {"ACTION_CHOOSER", kActionChooser},
    {"EXTRA_SUBJECT", "android.intent.extra.SUBJECT"},
    {"EXTRA_TEXT", kExtraText},
    {"EXTRA_INTENT", kExtraIntent},
    {"EXTRA_TITLE", kExtraTitle},
};

// Newlines are escaped so that a described call stays on one line; quotes and backslashes get a
// backslash in front. Other control characters pass through unchanged.
std::string quoted(std::string_view s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + '"';
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Records

std::string AndroidCall::describe() const {
  auto value = [](const AndroidValue& v) -> std::string {
    switch (v.kind) {
      case AndroidValue::Kind::null: return "null";
      case AndroidValue::Kind::string: return quoted(v.text);
      case AndroidValue::Kind::object: return fmt::format("#{}", v.object.id);
    }
    return "null";
  };
  std::string arg_list;
  for (size_t i = 0; i < args.size(); ++i) arg_list += (i ? ", " : "") + value(args[i]);
  std::string head;
  switch (kind) {
    case Kind::create: head = fmt::format("new {}({})", class_name, arg_list); break;
    case Kind::get_static: head = fmt::format("{}.{}", class_name, method); break;
    case Kind::call_static: head = fmt::format("{}.{}({})", class_name, method, arg_list); break;
    case Kind::call: head = fmt::format("{}#{}.{}({})", class_name, object.id, method, arg_list); break;
  }
  // A null result leaves out the arrow, so a call that returns nothing and one that returns null
  // read the same.
  return result.is_null() ? head : head + " -> " + value(result);
}

// ---------------------------------------------------------------------------------------------
// Objects

const AndroidValue* AndroidBridge::Object::extra(std::string_view key) const {
  for (const auto& [k, v] : extras)
    if (k == key) return &v;
  return nullptr;
}

// Id n is at index n - 1, so with three objects ids 1 to 3 resolve, and 0, negatives and 4 give
// nullptr. The pointer must not be kept across make(), which can reallocate the table.
AndroidBridge::Object* AndroidBridge::find(AndroidObject o) {
  return o.id > 0 && size_t(o.id) <= objects_.size() ? &objects_[size_t(o.id) - 1] : nullptr;
}

std::string AndroidBridge::class_of(AndroidObject o) const {
  return o.id > 0 && size_t(o.id) <= objects_.size() ? objects_[size_t(o.id) - 1].class_name : std::string();
}

// The size after the push is the new id, so the first object gets 1 and 0 stays free to mean none.
AndroidObject AndroidBridge::make(std::string class_name) {
  objects_.push_back({std::move(class_name), {}, {}, {}});
  return {int(objects_.size())};
}

// The key is class and method only, so calls that differ in their arguments, or in being static or
// not, share one warning.
void AndroidBridge::warn_unknown(std::string_view class_name, std::string_view method) {
  std::string key = fmt::format("{}.{}", class_name, method);
  if (warned_.contains(key)) return;
  log::warn("android bridge: {} has no desktop stand-in; the call is only recorded", key);
  warned_.insert(std::move(key));
}

// ---------------------------------------------------------------------------------------------
// Calls

AndroidObject AndroidBridge::create(std::string_view class_name, std::vector<AndroidValue> args) {
  AndroidObject o = make(std::string(class_name));
  if (class_name == kIntent) {
    // back() is the object just made. Only a lone string argument sets the action; other argument
    // lists are kept in the record but leave the intent blank.
    if (args.size() == 1 && args[0].is_string()) objects_.back().action = args[0].text;
  } else {
    // A class without a model still gets a real id, so later calls on the object can be recorded
    // under its class name.
    warn_unknown(class_name, "<init>");
  }
  calls_.push_back({AndroidCall::Kind::create, std::string(class_name), o, {}, std::move(args), o});
  return o;
}

AndroidValue AndroidBridge::get_static(std::string_view class_name, std::string_view field) {
  AndroidValue result;
  bool known = false;
  if (class_name == kIntent) {
    for (const StaticString& s : kIntentStatics)
      if (s.field == field) {
        result = AndroidValue(s.value);
        known = true;
      }
  }
  if (!known) warn_unknown(class_name, field);
  calls_.push_back({AndroidCall::Kind::get_static, std::string(class_name), {}, std::string(field), {}, result});
  return result;
}

AndroidValue AndroidBridge::call(std::string_view class_name, std::string_view method, std::vector<AndroidValue> args) {
  AndroidValue result;
  bool known = false;
  if (class_name == kIntent && method == "createChooser" && !args.empty() && args[0].is_object()) {
    known = true;
    // A made object may move the table: take what the chooser needs first.
    AndroidValue target = args[0];
    // A chooser made without a title still gets the title extra, holding null.
    AndroidValue title = args.size() > 1 ? args[1] : AndroidValue();
    AndroidObject chooser = make(std::string(kIntent));
    Object& c = objects_.back();
    c.action = kActionChooser;
    c.extras.emplace_back(kExtraIntent, target);
    c.extras.emplace_back(kExtraTitle, title);
    result = chooser;
  } else if (class_name == kActivityClass && method == "getContext") {
    known = true;
    // The activity is made on first request and then reused, so repeated getContext calls return
    // the same id.
    if (!activity_.valid()) activity_ = make(std::string(kActivityClass));
    result = activity_;
  }
  if (!known) warn_unknown(class_name, method);
  calls_.push_back({AndroidCall::Kind::call_static, std::string(class_name), {}, std::string(method), std::move(args), result});
  return result;
}

AndroidValue AndroidBridge::call(AndroidObject object, std::string_view method, std::vector<AndroidValue> args) {
  AndroidValue result;
  Object* self = find(object);
  // The name is copied because the record below needs one even when there is no object; an unknown
  // id is recorded under "?".
  std::string class_name = self ? self->class_name : std::string("?");
  if (!self) {
    log::warn("android bridge: {} called on an object the bridge never made", method);
  } else {
    bool known = false;
    if (self->class_name == kIntent) {
      // The intent is passed by reference into the object table, which holds only because
      // intent_call makes no objects. A method added there that calls make() would have to finish
      // with the intent first.
      result = intent_call(object, *self, method, args, known);
    } else if (self->class_name == kActivityClass && method == "startActivity") {
      known = true;
      result = start_activity(args);
    }
    if (!known) warn_unknown(class_name, method);
  }
  calls_.push_back({AndroidCall::Kind::call, std::move(class_name), object, std::string(method), std::move(args), result});
  return result;
}

// Goes through the static call, so asking for the activity leaves a getContext record too.
AndroidObject AndroidBridge::current_activity() { return call(kActivityClass, "getContext").object; }

AndroidValue AndroidBridge::intent_call(AndroidObject self, Object& intent, std::string_view method,
                                        const std::vector<AndroidValue>& args, bool& known) {
  // Assumed known until every branch has been passed over. A modelled method with arguments of the
  // wrong shape, such as putExtra with only a key, also falls through, so it gets the
  // unknown-method warning and returns null.
  known = true;
  auto string_arg = [&](size_t i) { return i < args.size() && args[i].is_string(); };
  if (method == "setAction" && string_arg(0)) {
    intent.action = args[0].text;
    return self;  // Intent's setters return the intent, for chaining
  }
  if (method == "setType" && string_arg(0)) {
    intent.type = args[0].text;
    return self;
  }
  if (method == "putExtra" && args.size() == 2 && string_arg(0)) {
    // Replacing the value in place keeps each key unique, which extra() relies on since it returns
    // the first match.
    for (auto& [k, v] : intent.extras)
      if (k == args[0].text) {
        v = args[1];
        return self;
      }
    intent.extras.emplace_back(args[0].text, args[1]);
    return self;
  }
  // An unset action is stored as an empty string and reported as null, so setting "" reads back as
  // null as well.
  if (method == "getAction") return intent.action.empty() ? AndroidValue() : AndroidValue(intent.action);
  if (method == "getType") return intent.type.empty() ? AndroidValue() : AndroidValue(intent.type);
  if (method == "getStringExtra" && string_arg(0)) {
    const AndroidValue* v = intent.extra(args[0].text);
    // An extra that exists but holds an object or null gives null here, not a converted string.
    return v && v->is_string() ? *v : AndroidValue();
  }
  known = false;
  return {};
}

AndroidValue AndroidBridge::start_activity(const std::vector<AndroidValue>& args) {
  // A null or string argument carries the default object id 0, so find() returns nullptr and the
  // warning below covers it.
  Object* intent = args.empty() ? nullptr : find(args[0].object);
  // Only one chooser layer is unwrapped. A chooser inside a chooser still has the chooser action
  // afterwards and is turned down by the send check.
  if (intent && intent->class_name == kIntent && intent->action == kActionChooser) {
    const AndroidValue* inner = intent->extra(kExtraIntent);
    intent = inner && inner->is_object() ? find(inner->object) : nullptr;
  }
  if (!intent || intent->class_name != kIntent) {
    log::warn("android bridge: startActivity without an intent does nothing");
    return {};
  }
  bool plain_text = intent->type.starts_with("text/");
  const AndroidValue* text = intent->extra(kExtraText);
  if (intent->action != kActionSend || !plain_text || !text || !text->is_string()) {
    log::warn("android bridge: only sharing plain text is stood in for on this platform (action '{}', type '{}')",
              intent->action, intent->type);
    return {};
  }
  // The hook is optional, and calling an empty std::function would throw. It receives a view of
  // the string stored in the intent, so it must copy the text to keep it. The startActivity record
  // is appended only after the hook returns.
  if (share_) share_(text->text);
  return {};
}

}  // namespace nr
