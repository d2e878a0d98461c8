// SessionRunner: parsing a session script and running its steps on a world.
#include "engine/session/session_runner.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_globals.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace nr {

namespace {

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape, # starts a comment.
bool tokenize(std::string_view line, std::vector<std::string>& out, std::string& error) {
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    if (c == '#') break;
    std::string word;
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        if (d == '\\' && i < line.size()) {
          word += line[i++];
        } else if (d == '"') {
          closed = true;
          break;
        } else {
          word += d;
        }
      }
      if (!closed) {
        error = "unclosed quote";
        return false;
      }
    } else {
      while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') word += line[i++];
    }
    out.push_back(std::move(word));
  }
  return true;
}

bool parse_number(const std::string& s, double& v) {
  char* end = nullptr;
  v = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == 0 && std::isfinite(v);
}

// A number that a 32-bit float holds (1e39 would become infinity).
bool parse_float(const std::string& s, double& v) { return parse_number(s, v) && std::fabs(v) <= double(FLT_MAX); }

// A word as a JSON value: numbers, true/false/null, JSON arrays and objects, else a string.
JsonValue as_json(const std::string& word) {
  if (word == "true") return true;
  if (word == "false") return false;
  if (word == "null") return nullptr;
  if (!word.empty() && (word[0] == '[' || word[0] == '{' || word[0] == '-' || std::isdigit((unsigned char)word[0]))) {
    if (auto j = JsonValue::parse(word)) return *j;
  }
  return JsonValue(word);
}

class WorldPaths : public LoadContext {
 public:
  WorldPaths(World& w, std::string& err) : world_(w), err_(err) {}
  void error(const std::string& what) override { err_ = what; }
  void defer_ref(const std::string& path, std::function<std::string(GameObject&)> bind) override {
    GameObject* o = world_.find_path(path, true);
    if (!o) {
      err_ = "no object at \"" + path + "\"";
      return;
    }
    std::string p = bind(*o);
    if (!p.empty()) err_ = "\"" + path + "\" " + p;
  }

 private:
  World& world_;
  std::string& err_;
};

}  // namespace

SessionRunner::SessionRunner(World& world, std::ostream& out) : world_(world), out_(out) { add_builtins(); }

bool SessionRunner::read_script(const std::string& path, std::string& text, std::string& why) {
  namespace fs = std::filesystem;
  std::error_code ec;
  auto st = fs::status(path, ec);
  if (ec || !fs::exists(st)) {
    why = "no such file";
    return false;
  }
  // A folder would run nothing, and a device such as /dev/zero never ends.
  if (!fs::is_regular_file(st)) {
    why = "not a regular file";
    return false;
  }
  uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxScriptBytes) {
    why = ec ? ec.message() : "larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  text.assign(size_t(size), '\0');
  if (!in || !in.read(text.data(), std::streamsize(size))) {
    why = "cannot read it";
    return false;
  }
  return true;
}

void SessionRunner::add_command(std::string name, int min_args, int max_args, std::string usage, Run run) {
  commands_[std::move(name)] = Command{min_args, max_args, std::move(usage), std::move(run)};
}

std::optional<std::vector<SessionStep>> SessionRunner::parse(std::string_view text,
                                                             std::vector<std::string>& errors) const {
  std::vector<SessionStep> steps;
  int line_no = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    std::vector<std::string> words;
    std::string err;
    if (!tokenize(line, words, err)) {
      errors.push_back("line " + std::to_string(line_no) + ": " + err);
      continue;
    }
    if (words.empty()) continue;
    SessionStep step{line_no, words[0], {words.begin() + 1, words.end()}};
    auto it = commands_.find(step.command);
    if (it == commands_.end()) {
      errors.push_back("line " + std::to_string(line_no) + ": unknown command \"" + step.command + "\"");
      continue;
    }
    int n = int(step.args.size());
    if (n < it->second.min_args || n > it->second.max_args) {
      errors.push_back("line " + std::to_string(line_no) + ": usage: " + it->second.usage);
      continue;
    }
    steps.push_back(std::move(step));
  }
  if (!errors.empty()) return std::nullopt;
  return steps;
}

void SessionRunner::fail(const SessionStep& step, const std::string& why) {
  std::string msg = "line " + std::to_string(step.line) + ": " + step.command + ": " + why;
  failures_.push_back(msg);
  out_ << "FAIL " << msg << "\n";
}

bool SessionRunner::run(const std::vector<SessionStep>& steps) {
  log_start_ = log::recent().size();
  size_t before = failures_.size();
  for (const SessionStep& s : steps) {
    if (world_.quit_requested()) break;
    try {
      commands_.find(s.command)->second.run(*this, s);
    } catch (const std::exception& e) {
      fail(s, e.what());
    }
  }
  return failures_.size() == before;
}

bool SessionRunner::run_text(std::string_view text) {
  std::vector<std::string> errors;
  auto steps = parse(text, errors);
  if (!steps) {
    for (auto& e : errors) {
      failures_.push_back(e);
      out_ << "ERROR " << e << "\n";
    }
    return false;
  }
  return run(*steps);
}

JsonValue SessionRunner::state() const {
  JsonValue s = JsonValue::object();
  s.set("scene", world_.scenes().active_name());
  s.set("frame", JsonValue(int64_t(world_.time().frame_count)));
  s.set("time", world_.time().time);
  s.set("time_scale", world_.time().time_scale);
  JsonValue active = JsonValue::array();
  for (size_t i = 0; i < world_.root_count(); ++i)
    world_.root(i)->walk(
        [&](GameObject& o) {
          if (!o.active_in_hierarchy()) return false;
          active.push_back(o.path());
          return true;
        },
        false);
  s.set("active", std::move(active));
  s.set("globals", SessionGlobals::dump());
  JsonValue services = JsonValue::object();
  if (auto* p = world_.service<Preferences>()) services.set("prefs", p->dump());
  for (auto& svc : world_.services()) {
    JsonValue v = svc->dump_state();
    if (!v.is_null()) services.set(svc->service_name(), std::move(v));
  }
  s.set("services", std::move(services));
  JsonValue lines = JsonValue::array();
  const auto& rec = log::recent();
  for (size_t i = std::min(log_start_, rec.size()); i < rec.size(); ++i) lines.push_back(rec[i].text);
  s.set("log", std::move(lines));
  return s;
}

void SessionRunner::add_builtins() {
  auto object_at = [](SessionRunner& r, const SessionStep& s, const std::string& path) -> GameObject* {
    GameObject* o = r.world().find_path(path, true);
    if (!o) r.fail(s, "no object at \"" + path + "\"");
    return o;
  };
  // "Type.member" on the object at PATH.
  auto component_at = [object_at](SessionRunner& r, const SessionStep& s, const std::string& path,
                                  const std::string& dotted, std::string& member) -> Component* {
    GameObject* o = object_at(r, s, path);
    if (!o) return nullptr;
    auto dot = dotted.find('.');
    if (dot == std::string::npos) {
      r.fail(s, "expected Type.member, got \"" + dotted + "\"");
      return nullptr;
    }
    std::string type = dotted.substr(0, dot);
    member = dotted.substr(dot + 1);
    const TypeInfo* info = TypeRegistry::find(type);
    Component* c = info ? o->get_component(*info) : nullptr;
    if (!c) r.fail(s, "\"" + path + "\" has no " + type);
    return c;
  };

  add_command("load", 1, 1, "load SCENE", [](SessionRunner& r, const SessionStep& s) {
    if (!r.world().scenes().load_now(s.args[0])) r.fail(s, "scene \"" + s.args[0] + "\" did not load");
  });
  add_command("frames", 1, 1, "frames COUNT", [](SessionRunner& r, const SessionStep& s) {
    double n;
    if (!parse_number(s.args[0], n) || n < 0 || n > 1e7) return r.fail(s, "expected a frame count");
    r.world().run_frames(int(n));
  });
  add_command("wait", 1, 1, "wait SECONDS   (unscaled seconds of frames)", [](SessionRunner& r, const SessionStep& s) {
    double v;
    if (!parse_number(s.args[0], v) || v < 0 || v > kMaxWaitSeconds)
      return r.fail(s, "expected seconds from 0 to " + std::to_string(int(kMaxWaitSeconds)));
    r.world().run_seconds(v);
  });
  add_command("until", 2, 3, "until SECONDS PATH [inactive]   (wait until the object is active, or inactive)",
              [](SessionRunner& r, const SessionStep& s) {
                double limit;
                if (!parse_number(s.args[0], limit) || limit < 0 || limit > kMaxWaitSeconds)
                  return r.fail(s, "expected seconds from 0 to " + std::to_string(int(kMaxWaitSeconds)));
                bool want_active = !(s.args.size() == 3 && s.args[2] == "inactive");
                double end = r.world().time().unscaled_time + limit;
                while (r.world().time().unscaled_time < end && !r.world().quit_requested()) {
                  GameObject* o = r.world().find_path(s.args[1], true);
                  if (bool(o && o->active_in_hierarchy()) == want_active) return;
                  r.world().step();
                }
                r.fail(s, "\"" + s.args[1] + "\" did not become " + (want_active ? "active" : "inactive") +
                              " within " + s.args[0] + " s");
              });
  add_command("timescale", 1, 1, "timescale SCALE", [](SessionRunner& r, const SessionStep& s) {
    double v;
    if (!parse_number(s.args[0], v) || v < 0 || v > World::kMaxTimeScale || !r.world().set_time_scale(float(v)))
      return r.fail(s, "expected a scale from 0 to " + std::to_string(int(World::kMaxTimeScale)));
  });
  add_command("seed", 1, 1, "seed NUMBER", [](SessionRunner& r, const SessionStep& s) {
    double v;
    if (!parse_number(s.args[0], v) || v < 0 || v != std::floor(v) || v >= 18446744073709551616.0)
      return r.fail(s, "expected a seed");
    r.world().random().reseed(uint64_t(v));
  });
  add_command("activate", 1, 1, "activate PATH", [object_at](SessionRunner& r, const SessionStep& s) {
    if (GameObject* o = object_at(r, s, s.args[0])) o->set_active(true);
  });
  add_command("deactivate", 1, 1, "deactivate PATH", [object_at](SessionRunner& r, const SessionStep& s) {
    if (GameObject* o = object_at(r, s, s.args[0])) o->set_active(false);
  });
  add_command("move", 4, 4, "move PATH X Y Z", [object_at](SessionRunner& r, const SessionStep& s) {
    double x, y, z;
    if (!parse_float(s.args[1], x) || !parse_float(s.args[2], y) || !parse_float(s.args[3], z))
      return r.fail(s, "expected three numbers");
    if (GameObject* o = object_at(r, s, s.args[0])) o->transform().set_position({float(x), float(y), float(z)});
  });
  add_command("call", 2, 3, "call PATH Type.Operation [ARGUMENT]", [component_at](SessionRunner& r, const SessionStep& s) {
    std::string op_name;
    Component* c = component_at(r, s, s.args[0], s.args[1], op_name);
    if (!c) return;
    const OpInfo* op = c->type().find_op(op_name);
    if (!op) return r.fail(s, c->type().name + " has no operation " + op_name);
    OpArg arg;
    arg.kind = op->arg;
    std::string word = s.args.size() > 2 ? s.args[2] : "";
    if (op->arg != ArgKind::none && s.args.size() < 3) return r.fail(s, op_name + " takes an argument");
    double num = 0;
    switch (op->arg) {
      case ArgKind::none: break;
      case ArgKind::boolean:
        if (word != "true" && word != "false") return r.fail(s, "expected true or false");
        arg.b = word == "true";
        break;
      case ArgKind::integer:
        if (!parse_number(word, num) || num != std::floor(num) || std::fabs(num) > 2e9) return r.fail(s, "expected a whole number");
        arg.i = int(num);
        break;
      case ArgKind::number:
        if (!parse_float(word, num)) return r.fail(s, "expected a number");
        arg.f = float(num);
        break;
      case ArgKind::string: arg.s = word; break;
      case ArgKind::object:
        arg.object = r.world().find_path(word, true);
        if (!arg.object) return r.fail(s, "no object at \"" + word + "\"");
        break;
    }
    if (!r.world().guarded(c, op_name.c_str(), [&] { op->call(*c, arg); })) r.fail(s, "the operation raised an error");
  });
  add_command("set", 3, 3, "set PATH Type.field VALUE", [component_at](SessionRunner& r, const SessionStep& s) {
    std::string field;
    Component* c = component_at(r, s, s.args[0], s.args[1], field);
    if (!c) return;
    const FieldInfo* f = c->type().find_field(field);
    if (!f) return r.fail(s, c->type().name + " has no field " + field);
    std::string err;
    WorldPaths ctx(r.world(), err);
    f->codec->load(f->in(static_cast<void*>(c)), as_json(s.args[2]), ctx);
    if (!err.empty()) r.fail(s, err);
  });
  add_command("global", 2, 2, "global NAME VALUE", [](SessionRunner& r, const SessionStep& s) {
    const SessionGlobals::Entry* e = SessionGlobals::find(s.args[0]);
    if (!e) return r.fail(s, "no process-wide value \"" + s.args[0] + "\"");
    if (!e->set(as_json(s.args[1]))) r.fail(s, "wrong type of value for " + s.args[0]);
  });
  auto prefs = [](SessionRunner& r, const SessionStep& s) -> Preferences* {
    auto* p = r.world().service<Preferences>();
    if (!p) r.fail(s, "this run has no preferences store");
    return p;
  };
  add_command("pref", 3, 3, "pref int|float|string KEY VALUE", [prefs](SessionRunner& r, const SessionStep& s) {
    Preferences* p = prefs(r, s);
    if (!p) return;
    double v = 0;
    if (s.args[0] == "string") return p->set_string(s.args[1], s.args[2]);
    if (!parse_number(s.args[2], v)) return r.fail(s, "expected a number");
    if (s.args[0] == "int") {
      if (v != std::floor(v) || std::fabs(v) > 2147483647.0) return r.fail(s, "expected a 32-bit whole number");
      p->set_int(s.args[1], int32_t(v));
    } else if (s.args[0] == "float") {
      if (std::fabs(v) > double(FLT_MAX)) return r.fail(s, "expected a finite 32-bit number");
      p->set_float(s.args[1], float(v));
    } else {
      r.fail(s, "expected int, float or string");
    }
  });
  add_command("pref-delete", 1, 1, "pref-delete KEY", [prefs](SessionRunner& r, const SessionStep& s) {
    if (Preferences* p = prefs(r, s)) p->delete_key(s.args[0]);
  });
  add_command("print", 1, 99, "print TEXT...", [](SessionRunner& r, const SessionStep& s) {
    for (size_t i = 0; i < s.args.size(); ++i) r.out() << (i ? " " : "") << s.args[i];
    r.out() << "\n";
  });
  add_command("dump", 0, 1, "dump [FILE]", [](SessionRunner& r, const SessionStep& s) {
    std::string text = r.state().dump(2);
    if (s.args.empty()) {
      r.out() << text << "\n";
      return;
    }
    std::ofstream f(s.args[0]);
    if (f) f << text << "\n";
    // A full disk shows only when the buffer is written out.
    if (f) f.close();
    if (!f) return r.fail(s, "cannot write \"" + s.args[0] + "\"");
  });
  // A player's taps, drags and controls.
  add_command("press", 1, 1, "press PATH   (tap a button, as a player would)",
              [object_at](SessionRunner& r, const SessionStep& s) {
                GameObject* o = object_at(r, s, s.args[0]);
                if (!o) return;
                auto* b = o->get_component<Button>();
                if (!b) return r.fail(s, "\"" + s.args[0] + "\" has no Button");
                if (!UiSystem::of(r.world()).press(*b))
                  r.fail(s, "\"" + s.args[0] + "\" is not on screen or not interactable");
              });
  add_command("click", 2, 2, "click X Y   (a tap at a screen point)", [](SessionRunner& r, const SessionStep& s) {
    double x, y;
    if (!parse_float(s.args[0], x) || !parse_float(s.args[1], y)) return r.fail(s, "expected two numbers");
    if (!UiSystem::of(r.world()).click({float(x), float(y)})) r.fail(s, "nothing to tap there");
  });
  add_command("drag", 2, 2, "drag PATH VALUE   (drag a slider to a value)",
              [object_at](SessionRunner& r, const SessionStep& s) {
                GameObject* o = object_at(r, s, s.args[0]);
                if (!o) return;
                auto* sl = o->get_component<Slider>();
                double v;
                if (!sl) return r.fail(s, "\"" + s.args[0] + "\" has no Slider");
                if (!parse_float(s.args[1], v)) return r.fail(s, "expected a number");
                if (!UiSystem::of(r.world()).drag_slider(*sl, float(v))) r.fail(s, "the slider cannot be dragged");
              });
  add_command("input", 2, 2, "input CONTROL VALUE   (hold a control at a value; 0 lets go)",
              [](SessionRunner& r, const SessionStep& s) {
                auto* in = r.world().service<Input>();
                double v;
                if (!in) return r.fail(s, "this run has no input");
                if (!parse_float(s.args[1], v)) return r.fail(s, "expected a number");
                in->set_control(s.args[0], float(v));
              });
  add_command("key", 2, 2, "key NAME down|up", [](SessionRunner& r, const SessionStep& s) {
    auto* in = r.world().service<Input>();
    if (!in) return r.fail(s, "this run has no input");
    if (s.args[1] == "down") in->press_key(s.args[0]);
    else if (s.args[1] == "up") in->release_key(s.args[0]);
    else r.fail(s, "expected down or up");
  });
  add_command("quit", 0, 0, "quit", [](SessionRunner& r, const SessionStep&) { r.world().request_quit(); });

  add_command("expect", 1, 4,
              "expect active|inactive|missing PATH | expect scene NAME | expect field PATH Type.field VALUE | "
              "expect pref KEY VALUE | expect global NAME VALUE | expect log|no-log TEXT",
              [object_at, component_at](SessionRunner& r, const SessionStep& s) {
                const std::string& what = s.args[0];
                auto need = [&](size_t n) {
                  if (s.args.size() != n + 1) {
                    r.fail(s, "expect " + what + " takes " + std::to_string(n) + " values");
                    return false;
                  }
                  return true;
                };
                if (what == "active" || what == "inactive" || what == "missing") {
                  if (!need(1)) return;
                  GameObject* o = r.world().find_path(s.args[1], true);
                  if (what == "missing") {
                    if (o) r.fail(s, "\"" + s.args[1] + "\" exists");
                    return;
                  }
                  if (!o) return r.fail(s, "no object at \"" + s.args[1] + "\"");
                  if (o->active_in_hierarchy() != (what == "active"))
                    r.fail(s, "\"" + s.args[1] + "\" is " + (o->active_in_hierarchy() ? "active" : "inactive"));
                } else if (what == "scene") {
                  if (!need(1)) return;
                  if (r.world().scenes().active_name() != s.args[1])
                    r.fail(s, "the scene is \"" + r.world().scenes().active_name() + "\"");
                } else if (what == "field") {
                  if (s.args.size() != 4) return r.fail(s, "expect field PATH Type.field VALUE");
                  std::string field;
                  Component* c = component_at(r, s, s.args[1], s.args[2], field);
                  if (!c) return;
                  const FieldInfo* f = c->type().find_field(field);
                  if (!f) return r.fail(s, c->type().name + " has no field " + field);
                  JsonValue got = f->codec->save(f->in(static_cast<void*>(c)));
                  JsonValue want = as_json(s.args[3]);
                  bool same = got == want || (got.is_number() && want.is_number() &&
                                              std::fabs(got.as_number() - want.as_number()) < 1e-4);
                  if (!same) r.fail(s, field + " is " + got.dump() + ", expected " + want.dump());
                } else if (what == "pref") {
                  if (!need(2)) return;
                  auto* p = r.world().service<Preferences>();
                  if (!p) return r.fail(s, "this run has no preferences store");
                  JsonValue all = p->dump();
                  const JsonValue* v = all.find(s.args[1]);
                  JsonValue want = as_json(s.args[2]);
                  if (!v) {
                    if (!(want.is_null())) r.fail(s, "\"" + s.args[1] + "\" is not set");
                    return;
                  }
                  bool same = *v == want || (v->is_number() && want.is_number() &&
                                             std::fabs(v->as_number() - want.as_number()) < 1e-4);
                  if (!same) r.fail(s, "\"" + s.args[1] + "\" is " + v->dump() + ", expected " + want.dump());
                } else if (what == "global") {
                  if (!need(2)) return;
                  const SessionGlobals::Entry* e = SessionGlobals::find(s.args[1]);
                  if (!e) return r.fail(s, "no process-wide value \"" + s.args[1] + "\"");
                  JsonValue got = e->get(), want = as_json(s.args[2]);
                  if (!(got == want)) r.fail(s, s.args[1] + " is " + got.dump() + ", expected " + want.dump());
                } else if (what == "log" || what == "no-log") {
                  if (!need(1)) return;
                  bool seen = false;
                  const auto& rec = log::recent();
                  for (size_t i = std::min(r.log_start_, rec.size()); i < rec.size() && !seen; ++i)
                    seen = rec[i].text.find(s.args[1]) != std::string::npos;
                  if (seen != (what == "log"))
                    r.fail(s, std::string(seen ? "the log has" : "the log lacks") + " \"" + s.args[1] + "\"");
                } else {
                  r.fail(s, "unknown expectation \"" + what + "\"");
                }
                (void)object_at;
              });
}

}  // namespace nr
