// SessionRunner: parsing a session script and running its steps on a world.
#include "engine/session/session_runner.h"

#include <cfloat>
#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/random/random.h"
#include "engine/reflect/type_info.h"
#include "engine/scene/live_load_context.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_globals.h"
#include "engine/session/session_values.h"
#include "engine/ui/button.h"
#include "engine/ui/slider.h"
#include "engine/ui/ui_system.h"

namespace nr {

namespace {

// Splits a line into words; "double quotes" keep spaces, \" and \\ escape, # starts a comment.
bool tokenize(std::string_view line, std::vector<std::string>& out, std::vector<bool>& quoted, std::string& error) {
  // Each word gets one flag in `quoted` at the same index, so later code can tell "5" from 5. The
  // two vectors grow together on success; after an unclosed quote `quoted` is one longer, and the
  // caller drops both.
  size_t i = 0;
  while (i < line.size()) {
    char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    // Seen just where a word would begin, so a # inside a word stays part of it: `a#b` is one
    // word, `a #b` is the word a and a comment.
    if (c == '#') break;
    std::string word;
    quoted.push_back(c == '"');
    if (c == '"') {
      ++i;
      bool closed = false;
      while (i < line.size()) {
        char d = line[i++];
        // The character after a backslash is taken as it stands, so \" does not close the word and
        // \n gives the letter n. A backslash that ends the line has nothing to escape and is kept.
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
    // An empty pair of quotes gets here with an empty word, which still counts as an argument. The
    // closing quote ends the word, so "a"b gives two words, a and b.
    out.push_back(std::move(word));
  }
  return true;
}

using session::as_value;
using session::parse_float;
using session::parse_number;

// `${NAME}` read from the parameters; an unknown name is an error of the script.
bool substitute(std::string_view line, const std::map<std::string, std::string, std::less<>>& params,
                std::string& out, std::string& error) {
  // One pass from left to right: the text before each `${` is copied, then the value. With
  // NAME=Door, `activate ${NAME}/Lamp` becomes `activate Door/Lamp`.
  out.clear();
  size_t i = 0;
  while (i < line.size()) {
    size_t open = line.find("${", i);
    if (open == std::string_view::npos) break;
    size_t close = line.find('}', open + 2);
    if (close == std::string_view::npos) {
      error = "unclosed ${";
      return false;
    }
    out.append(line.substr(i, open - i));
    std::string_view name = line.substr(open + 2, close - open - 2);
    auto it = params.find(name);
    if (it == params.end()) {
      error = "no parameter \"" + std::string(name) + "\" (give it with --param " + std::string(name) + "=VALUE)";
      return false;
    }
    out += it->second;
    // Scanning goes on after the closing brace in the source line, so a value that itself contains
    // `${` is not expanded again.
    i = close + 1;
  }
  // The rest after the last parameter, or the whole line when it has none.
  out.append(line.substr(i));
  return true;
}


}  // namespace

// The built-in commands go in first, so a later add_command with the same name replaces the
// built-in one.
SessionRunner::SessionRunner(World& world, std::ostream& out) : world_(world), out_(out) { add_builtins(); }

// Returns false with the reason in `why`. The kind and size of the file are checked before it is
// opened, so a refused path is never read and no buffer is made for it.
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
  // The size is compared with the limit before the buffer is allocated. On an error file_size
  // returns the largest uintmax_t, which is why `ec` is tested first and chooses the message.
  uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kMaxScriptBytes) {
    why = ec ? ec.message() : "larger than " + std::to_string(kMaxScriptBytes) + " bytes";
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  text.assign(size_t(size), '\0');
  // A read that delivers fewer bytes than the size taken above sets the fail state, so a file that
  // shrank in between is refused rather than run with zero bytes at its end.
  if (!in || !in.read(text.data(), std::streamsize(size))) {
    why = "cannot read it";
    return false;
  }
  return true;
}

// `arg` must be a valid index into the arguments. A step whose `quoted` list is shorter, such as
// one built in code, has its remaining arguments read as unquoted.
JsonValue SessionStep::value(size_t arg) const { return as_value(args[arg], arg < quoted.size() && quoted[arg]); }

// Parameters are read while a script is parsed, so they have to be set before that. Setting a name
// again replaces its value.
void SessionRunner::set_param(std::string name, std::string value) { params_[std::move(name)] = std::move(value); }

// The limits count the words after the command name, both ends included, and parse() enforces
// them. A handler may therefore index its first `min_args` arguments without a check, but must
// test the size for the optional ones.
void SessionRunner::add_command(std::string name, int min_args, int max_args, std::string usage, Run run) {
  commands_[std::move(name)] = Command{min_args, max_args, std::move(usage), std::move(run)};
}

// Checks the whole script before anything runs: each bad line adds a message and parsing goes on,
// so one attempt shows the problems of many lines. `errors` should come in empty, as an entry
// already there makes the result nullopt too.
std::optional<std::vector<SessionStep>> SessionRunner::parse(std::string_view text,
                                                             std::vector<std::string>& errors) const {
  std::vector<SessionStep> steps;
  int line_no = 0;
  size_t pos = 0;
  while (pos <= text.size()) {
    size_t nl = text.find('\n', pos);
    std::string_view line = text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos);
    // One past the end stops the loop once the last line is taken. For "a\nb", of size 3, pos goes
    // 0, 2, 4. A text ending in a newline gives one more empty line, which is skipped.
    pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
    ++line_no;
    std::vector<std::string> words;
    std::vector<bool> quoted;
    std::string err, expanded;
    // Parameters are put in before the line is split, so a value with spaces becomes several words
    // unless the script puts quotes around `${NAME}`. Comments are expanded too, so an unknown
    // name there is also an error.
    if (!substitute(line, params_, expanded, err) || !tokenize(expanded, words, quoted, err)) {
      errors.push_back("line " + std::to_string(line_no) + ": " + err);
      continue;
    }
    if (words.empty()) continue;
    // Word 0 is the command. The words and their quote flags are both shifted by one, which keeps
    // args[i] and quoted[i] about the same word.
    SessionStep step{line_no, words[0], {words.begin() + 1, words.end()}, {quoted.begin() + 1, quoted.end()}};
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

// Records the failure and prints it, but stops nothing: the handler has to return by itself, which
// is why handlers write `return r.fail(...)`, and the script then goes on with its next step.
void SessionRunner::fail(const SessionStep& step, const std::string& why) {
  std::string msg = "line " + std::to_string(step.line) + ": " + step.command + ": " + why;
  failures_.push_back(msg);
  out_ << "FAIL " << msg << "\n";
}

// The steps must come from parse() with the same commands, since neither the command name nor the
// argument count is checked again here. A failed step does not end the run, so one run can report
// several failures.
bool SessionRunner::run(const std::vector<SessionStep>& steps) {
  // Starting marks for the checks that look back: log lines, sounds and scene errors from before
  // this point do not count for `expect`. Each new run moves them.
  log_start_ = log::recent_total();
  if (auto* audio = AudioSystem::of(world_)) sound_start_ = audio->start_count();
  errors_start_ = world_.error_count();
  // failures_ keeps growing over several runs, so the result compares its size with the size at
  // the start and speaks for this run alone.
  size_t before = failures_.size();
  for (const SessionStep& s : steps) {
    // After a quit request the remaining steps are skipped without being counted as failures.
    if (world_.quit_requested()) break;
    try {
      commands_.find(s.command)->second.run(*this, s);
    } catch (const std::exception& e) {
      // An exception from a handler becomes a failure of its own step, and the next step still
      // runs.
      fail(s, e.what());
    }
  }
  return failures_.size() == before;
}

// When the script has errors none of its steps run. The messages join failures_ like failed steps,
// but are printed with ERROR instead of FAIL.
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

// Builds a fresh snapshot for `dump`: scene, clocks, the active objects with their positions, the
// process-wide values, services and log lines.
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
          // Objects inactive themselves or through a parent are left out, here and in the
          // positions below, so both lists speak of the same objects.
          if (!o.active_in_hierarchy()) return false;
          active.push_back(o.path());
          return true;
        },
        false);
  s.set("active", std::move(active));
  JsonValue positions = JsonValue::object();
  for (size_t i = 0; i < world_.root_count(); ++i)
    world_.root(i)->walk(
        [&](GameObject& o) {
          if (!o.active_in_hierarchy()) return false;
          const Vec3 p = o.transform().position();
          JsonValue xyz = JsonValue::array();
          for (float c : {p.x, p.y, p.z}) xyz.push_back(double(c));
          positions.add(o.path(), std::move(xyz));
          return true;
        },
        false);
  s.set("positions", std::move(positions));
  s.set("globals", SessionGlobals::dump());
  JsonValue services = JsonValue::object();
  // Preferences are entered under the fixed name "prefs", the name `expect service prefs` looks
  // for as well.
  if (auto* p = world_.service<Preferences>()) services.set("prefs", p->dump());
  for (auto& svc : world_.services()) {
    JsonValue v = svc->dump_state();
    // A service whose dump is null has nothing to show and gets no entry.
    if (!v.is_null()) services.set(svc->service_name(), std::move(v));
  }
  s.set("services", std::move(services));
  JsonValue lines = JsonValue::array(), before = JsonValue::array();
  for (const std::string* line : log_since_start()) lines.push_back(*line);
  // What the start-up logged (a damaged store set aside, say) is there to be read too.
  const auto& rec = log::recent();
  const uint64_t first = log::recent_total() - rec.size();
  for (uint64_t n = first; n < log_start_ && n - first < rec.size(); ++n) before.push_back(rec[size_t(n - first)].text);
  s.set("log", std::move(lines));
  s.set("startup_log", std::move(before));
  return s;
}

// The pointers lead into the log's own records, so use them before anything more is logged.
std::vector<const std::string*> SessionRunner::log_since_start() const {
  std::vector<const std::string*> out;
  const auto& rec = log::recent();
  const uint64_t first = log::recent_total() - rec.size();
  // Starts at the script's first line, or at the oldest one held if that is later: lines the log
  // has already dropped cannot be found by the `expect log` checks. Numbers become indices by
  // subtracting `first`.
  for (uint64_t n = std::max(first, log_start_); n - first < rec.size(); ++n) out.push_back(&rec[size_t(n - first)].text);
  return out;
}

// Handlers are stored and run long after this function returns, so they capture the helper lambdas
// below by value, never by reference.
void SessionRunner::add_builtins() {
  // Reports a missing object itself, so a caller that gets null just returns; a second fail()
  // would count one mistake twice.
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
    // The split is at the first dot: "Door.open" gives type Door and member open. `member` is set
    // before the component is looked up, and whether it exists is left to the caller.
    auto dot = dotted.find('.');
    if (dot == std::string::npos) {
      r.fail(s, "expected Type.member, got \"" + dotted + "\"");
      return nullptr;
    }
    std::string type = dotted.substr(0, dot);
    member = dotted.substr(dot + 1);
    const TypeInfo* info = TypeRegistry::find(type);
    // A type name the registry does not know and a type the object lacks end in the same message.
    Component* c = info ? o->get_component(*info) : nullptr;
    if (!c) r.fail(s, "\"" + path + "\" has no " + type);
    return c;
  };

  add_command("load", 1, 1, "load SCENE", [](SessionRunner& r, const SessionStep& s) {
    if (!r.world().scenes().load_now(s.args[0])) r.fail(s, "scene \"" + s.args[0] + "\" did not load");
  });
  add_command("frames", 1, 1, "frames COUNT", [](SessionRunner& r, const SessionStep& s) {
    double n;
    // The upper limit also keeps the value within int for the cast. A fraction is cut off, so 2.7
    // runs 2 frames.
    if (!parse_number(s.args[0], n) || n < 0 || n > 1e7) return r.fail(s, "expected a frame count");
    r.world().run_frames(int(n));
  });
  add_command("wait", 1, 1, "wait SECONDS   (unscaled seconds of frames)", [](SessionRunner& r, const SessionStep& s) {
    double v;
    if (!parse_number(s.args[0], v) || v < 0 || v > kMaxWaitSeconds)
      return r.fail(s, "expected seconds from 0 to " + std::to_string(int(kMaxWaitSeconds)));
    r.world().run_seconds(v);
  });
  add_command("until", 2, 5,
              "until SECONDS PATH [inactive] | until SECONDS field PATH Type.field VALUE | until SECONDS scene NAME | "
              "until SECONDS log TEXT",
              [component_at](SessionRunner& r, const SessionStep& s) {
                double limit;
                if (!parse_number(s.args[0], limit) || limit < 0 || limit > kMaxWaitSeconds)
                  return r.fail(s, "expected seconds from 0 to " + std::to_string(int(kMaxWaitSeconds)));
                const std::string& form = s.args[1];
                // Each form below fills in `holds`, the test made before every step, and
                // `awaited`, the words for the failure message. One loop at the end then serves
                // them all.
                std::function<bool()> holds;
                std::string awaited;
                GameObject* started_object = nullptr;
                // The argument count is part of the choice, so `until 5 field` waits for an object
                // at the path "field", while `until 5 scene inactive` waits for a scene called
                // "inactive".
                if (form == "field" && s.args.size() == 5) {
                  std::string field;
                  Component* c = component_at(r, s, s.args[2], s.args[3], field);
                  if (!c) return;
                  const FieldInfo* f = c->type().find_field(field);
                  if (!f) return r.fail(s, c->type().name + " has no field " + field);
                  JsonValue want = s.value(4);
                  // The component has to exist when the wait begins but may be destroyed while
                  // frames run, so the test goes through a Ref and counts a lost component as not
                  // yet holding. A plain pointer could dangle.
                  Ref<Component> ref(c);
                  holds = [ref, f, want] {
                    Component* live = ref.get();
                    return live && session::near_equal(f->codec->save(f->in(static_cast<void*>(live))), want,
                                                       session::kTolerance);
                  };
                  awaited = field + " to be " + want.dump();
                } else if (form == "scene" && s.args.size() == 3) {
                  holds = [&r, name = s.args[2]] { return r.world().scenes().active_name() == name; };
                  awaited = "scene \"" + s.args[2] + "\"";
                } else if (form == "log" && s.args.size() == 3) {
                  // Lines are counted from the start of this wait, not from the start of the
                  // script, so a matching line logged by an earlier step does not end it. That
                  // differs from `expect log`.
                  const uint64_t from = log::recent_total();
                  holds = [from, text = s.args[2]] {
                    const auto& rec = log::recent();
                    const uint64_t first = log::recent_total() - rec.size();
                    for (uint64_t n = std::max(from, first); n - first < rec.size(); ++n)
                      if (rec[size_t(n - first)].text.find(text) != std::string::npos) return true;
                    return false;
                  };
                  awaited = "a log line with \"" + s.args[2] + "\"";
                } else if (s.args.size() <= 3 && (s.args.size() == 2 || s.args[2] == "inactive")) {
                  // Without a third word the object must become active. With `inactive` a missing
                  // object will do too, since both sides of the comparison in the test are then
                  // false.
                  bool want_active = s.args.size() == 2;
                  holds = [&r, &started_object, path = s.args[1], want_active] {
                    GameObject* o = r.world().find_path(path, true);
                    // Handed out by reference so that the loop below can look at the very object
                    // that ended the wait. It stays null when waiting for inactive.
                    started_object = want_active ? o : nullptr;
                    return bool(o && o->active_in_hierarchy()) == want_active;
                  };
                  awaited = "\"" + s.args[1] + "\" to become " + (want_active ? "active" : "inactive");
                } else {
                  return r.fail(s, "usage: until SECONDS PATH [inactive] | field PATH Type.field VALUE | scene NAME | log TEXT");
                }
                // The limit is in unscaled time, so a wait still runs out while the time scale is
                // 0.
                double end = r.world().time().unscaled_time + limit;
                while (!r.world().quit_requested()) {
                  // The condition is tested before the clock, so a limit of 0 still tests once.
                  // With steps of 0.02 s and a limit of 0.05, it is tested at 0, 0.02, 0.04 and
                  // 0.06 before the wait gives up.
                  if (holds()) {
                    // An object that has just become active has its components' first frame still
                    // to come: the script goes on once they have had it.
                    if (started_object && !started_object->components_started()) r.world().step();
                    return;
                  }
                  if (r.world().time().unscaled_time >= end) break;
                  r.world().step();
                }
                // Reached when time ran out, and also when a quit request ended the loop before
                // the condition held.
                r.fail(s, "waited " + s.args[0] + " s for " + awaited);
              });
  add_command("timescale", 1, 1, "timescale SCALE", [](SessionRunner& r, const SessionStep& s) {
    double v;
    // The order matters: the world is asked to change the scale after the number has passed the
    // range tests. Its own refusal is reported with the same message.
    if (!parse_number(s.args[0], v) || v < 0 || v > World::kMaxTimeScale || !r.world().set_time_scale(float(v)))
      return r.fail(s, "expected a scale from 0 to " + std::to_string(int(World::kMaxTimeScale)));
  });
  add_command("seed", 1, 1, "seed NUMBER", [](SessionRunner& r, const SessionStep& s) {
    double v;
    // The limit is 2 to the 64th, the first value the cast to uint64_t could not take. The number
    // passes through a double, so whole seeds above 2 to the 53rd may be rounded to a neighbour.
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
    // All three numbers are read before the object is touched, so a bad one never leaves it moved
    // on one axis only.
    if (!parse_float(s.args[1], x) || !parse_float(s.args[2], y) || !parse_float(s.args[3], z))
      return r.fail(s, "expected three numbers");
    if (GameObject* o = object_at(r, s, s.args[0])) o->transform().set_position({float(x), float(y), float(z)});
  });
  // The operation's declared argument kind decides how the word is read. Everything is checked
  // before the call, so an operation does not run with an argument that failed to parse.
  add_command("call", 2, 3, "call PATH Type.Operation [ARGUMENT]", [component_at](SessionRunner& r, const SessionStep& s) {
    std::string op_name;
    Component* c = component_at(r, s, s.args[0], s.args[1], op_name);
    if (!c) return;
    const OpInfo* op = c->type().find_op(op_name);
    if (!op) return r.fail(s, c->type().name + " has no operation " + op_name);
    OpArg arg;
    arg.kind = op->arg;
    std::string word = s.args.size() > 2 ? s.args[2] : "";
    // The command accepts two or three words because the need for an argument is known only once
    // the operation is found. For an operation without one, an extra word is ignored.
    if (op->arg != ArgKind::none && s.args.size() < 3) return r.fail(s, op_name + " takes an argument");
    double num = 0;
    switch (op->arg) {
      case ArgKind::none: break;
      case ArgKind::boolean:
        if (word != "true" && word != "false") return r.fail(s, "expected true or false");
        arg.b = word == "true";
        break;
      case ArgKind::integer:
        // The bound lies inside the range of a 32-bit int, so the cast below cannot overflow:
        // 2000000000 is accepted, 2000000001 is refused.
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
    // The operation runs inside the world's guard, which is given the component and the
    // operation's name. A false result makes this step a failure, and the script goes on.
    if (!r.world().guarded(c, op_name.c_str(), [&] { op->call(*c, arg); })) r.fail(s, "the operation raised an error");
  });
  add_command("set", 3, 3, "set PATH Type.field VALUE", [component_at](SessionRunner& r, const SessionStep& s) {
    std::string field;
    Component* c = component_at(r, s, s.args[0], s.args[1], field);
    if (!c) return;
    const FieldInfo* f = c->type().find_field(field);
    if (!f) return r.fail(s, c->type().name + " has no field " + field);
    LiveLoadContext ctx(r.world());
    // The value goes through the field's own codec, which reports a refusal to the context instead
    // of returning it. The context therefore has to be asked afterwards, or a refused value would
    // pass unnoticed.
    f->codec->load(f->in(static_cast<void*>(c)), s.value(2), ctx);
    if (!ctx.problem().empty()) r.fail(s, ctx.problem());
  });
  add_command("global", 2, 2, "global NAME VALUE", [](SessionRunner& r, const SessionStep& s) {
    const SessionGlobals::Entry* e = SessionGlobals::find(s.args[0]);
    if (!e) return r.fail(s, "no process-wide value \"" + s.args[0] + "\"");
    // The setter also refuses a whole number its variable cannot hold, so 3000000000 for a 32-bit
    // int ends in this message too.
    if (!e->set(s.value(1))) r.fail(s, "wrong type of value for " + s.args[0]);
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
    // Handled before the number is parsed, since text would fail that test. The word is stored as
    // written, so `pref string KEY 5` stores the text 5.
    if (s.args[0] == "string") return p->set_string(s.args[1], s.args[2]);
    if (!parse_number(s.args[2], v)) return r.fail(s, "expected a number");
    if (s.args[0] == "int") {
      // Checked while still a double: a value outside the 32-bit range, or one with a fraction, is
      // refused instead of being changed by the cast.
      if (v != std::floor(v) || std::fabs(v) > 2147483647.0) return r.fail(s, "expected a 32-bit whole number");
      p->set_int(s.args[1], int32_t(v));
    } else if (s.args[0] == "float") {
      // A value such as 1e39 is finite as a double but beyond the largest float, so it is refused
      // before the conversion.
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
    // A run watched live, or cut off, shows every line printed so far.
    r.out() << std::endl;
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
    // One test covers a file that did not open, a failed write and a failed close, since each
    // leaves the stream in a failed state.
    if (!f) return r.fail(s, "cannot write \"" + s.args[0] + "\"");
  });
  // A player's taps, drags and controls.
  add_command("press", 1, 1, "press PATH   (tap a button, as a player would)",
              [object_at](SessionRunner& r, const SessionStep& s) {
                GameObject* o = object_at(r, s, s.args[0]);
                if (!o) return;
                auto* b = o->get_component<Button>();
                if (!b) return r.fail(s, "\"" + s.args[0] + "\" has no Button");
                // An empty reason means the button can be tapped. Asking first makes the step fail
                // where a player's tap would be refused, instead of pressing the button anyway.
                std::string why = UiSystem::of(r.world()).tap_refusal(*b);
                if (!why.empty()) return r.fail(s, "\"" + s.args[0] + "\" cannot be tapped: " + why);
                UiSystem::of(r.world()).press(*b);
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
                // The result is tested because the UI system may refuse the drag; that is a
                // failure of the step, not a silent no-op.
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
    if (s.args[1] != "down" && s.args[1] != "up") return r.fail(s, "expected down or up");
    // The router, if there is one, sees the key first. When it returns true the key is used up and
    // Input never hears of it, so such a key works even in a run without an Input service.
    if (r.key_router_ && r.key_router_(s.args[0], s.args[1] == "down")) return;
    auto* in = r.world().service<Input>();
    if (!in) return r.fail(s, "this run has no input");
    if (s.args[1] == "down") in->press_key(s.args[0]);
    else if (s.args[1] == "up") in->release_key(s.args[0]);
    else r.fail(s, "expected down or up");
  });
  // A value now, to compare with later: a field or a service's state (`dump`'s services).
  add_command("keep", 3, 3, "keep NAME PATH Type.field", [component_at](SessionRunner& r, const SessionStep& s) {
    std::string field;
    Component* c = component_at(r, s, s.args[1], s.args[2], field);
    if (!c) return;
    const FieldInfo* f = c->type().find_field(field);
    if (!f) return r.fail(s, c->type().name + " has no field " + field);
    // Kept as a saved JSON value, not as a pointer, so it outlasts the component and can be
    // compared with a field of another object. Keeping under the same name again replaces it.
    r.kept_[s.args[0]] = f->codec->save(f->in(static_cast<void*>(c)));
  });
  // Just a request: run() sees it before the next step and leaves the rest of the script out.
  add_command("quit", 0, 0, "quit", [](SessionRunner& r, const SessionStep&) { r.world().request_quit(); });

  // The first word picks the kind of check. Each kind tests its own argument count before it
  // indexes the arguments, because the limits given here are wide enough for all of them. A check
  // that holds prints nothing.
  add_command("expect", 1, 6,
              "expect active|inactive|missing PATH | expect scene NAME | expect field PATH Type.field VALUE | "
              "expect position PATH X Y Z [TOLERANCE] | expect timescale SCALE | expect pref KEY VALUE | "
              "expect global NAME VALUE | expect log|no-log TEXT | expect log-count TEXT N | expect log-order FIRST THEN | "
              "expect errors N | expect changed|same NAME PATH Type.field | expect service NAME PATH VALUE | "
              "expect sound CLIP [N] | expect playing PATH [CLIP] | expect silent PATH | expect refused PATH",
              [object_at, component_at](SessionRunner& r, const SessionStep& s) {
                const std::string& what = s.args[0];
                auto need = [&](size_t n) {
                  // `n` leaves out the kind itself: `expect field PATH Type.field VALUE` needs 3
                  // values, which makes 4 arguments.
                  if (s.args.size() != n + 1) {
                    r.fail(s, "expect " + what + " takes " + std::to_string(n) + " values");
                    return false;
                  }
                  return true;
                };
                auto need_between = [&](size_t lo, size_t hi) {
                  if (s.args.size() < lo + 1 || s.args.size() > hi + 1) {
                    r.fail(s, "expect " + what + " takes " + std::to_string(lo) + " to " + std::to_string(hi) + " values");
                    return false;
                  }
                  return true;
                };
                auto count_arg = [&](size_t i, double& n) {
                  // The count stays a double so that it can be compared with the number seen
                  // without a narrowing cast. The caller must have checked that argument `i`
                  // exists.
                  if (!parse_number(s.args[i], n) || n < 0 || n != std::floor(n)) {
                    r.fail(s, "expected a count, got \"" + s.args[i] + "\"");
                    return false;
                  }
                  return true;
                };
                auto source_at = [&](const std::string& path) -> AudioSource* {
                  GameObject* o = object_at(r, s, path);
                  if (!o) return nullptr;
                  auto* src = o->get_component<AudioSource>();
                  if (!src) r.fail(s, "\"" + path + "\" has no AudioSource");
                  return src;
                };
                if (what == "active" || what == "inactive" || what == "missing") {
                  if (!need(1)) return;
                  GameObject* o = r.world().find_path(s.args[1], true);
                  // The one kind here for which finding no object is success. `active` and
                  // `inactive` both need the object to exist, unlike `until ... inactive`, which
                  // accepts a missing one.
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
                  if (!need(3)) return;
                  std::string field;
                  Component* c = component_at(r, s, s.args[1], s.args[2], field);
                  if (!c) return;
                  const FieldInfo* f = c->type().find_field(field);
                  if (!f) return r.fail(s, c->type().name + " has no field " + field);
                  JsonValue got = f->codec->save(f->in(static_cast<void*>(c)));
                  JsonValue want = s.value(3);
                  // Both sides are JSON values: the field as its codec saves it and the word from
                  // the script. They are compared within a tolerance, since a stored float seldom
                  // equals the decimal in the script exactly.
                  if (!session::near_equal(got, want, session::kTolerance))
                    r.fail(s, field + " is " + got.dump() + ", expected " + want.dump());
                } else if (what == "position") {
                  if (!need_between(4, 5)) return;
                  double xyz[3], tolerance = 1e-3;
                  for (int i = 0; i < 3; ++i)
                    if (!parse_float(s.args[2 + i], xyz[i])) return r.fail(s, "expected three numbers");
                  // Six arguments mean that the optional tolerance was given; otherwise the
                  // default of 0.001 stands.
                  if (s.args.size() == 6 && (!parse_number(s.args[5], tolerance) || tolerance < 0))
                    return r.fail(s, "expected a tolerance of 0 or more");
                  GameObject* o = object_at(r, s, s.args[1]);
                  if (!o) return;
                  const Vec3 p = o->transform().position();
                  // The straight-line distance, not a test of each axis: an object at 3 4 0 with 0
                  // 0 0 expected is 5 away.
                  const double d = std::sqrt((p.x - xyz[0]) * (p.x - xyz[0]) + (p.y - xyz[1]) * (p.y - xyz[1]) +
                                             (p.z - xyz[2]) * (p.z - xyz[2]));
                  if (d > tolerance)
                    r.fail(s, "\"" + s.args[1] + "\" is at " + fmt::format("{} {} {}", p.x, p.y, p.z) + ", " +
                                  fmt::format("{:.4g}", d) + " away");
                } else if (what == "timescale") {
                  if (!need(1)) return;
                  double want;
                  if (!parse_number(s.args[1], want)) return r.fail(s, "expected a number");
                  const double got = r.world().time().time_scale;
                  if (std::fabs(got - want) > session::kTolerance) r.fail(s, "the time scale is " + fmt::format("{}", got));
                } else if (what == "pref") {
                  if (!need(2)) return;
                  auto* p = r.world().service<Preferences>();
                  if (!p) return r.fail(s, "this run has no preferences store");
                  JsonValue all = p->dump();
                  const JsonValue* v = all.find(s.args[1]);
                  JsonValue want = s.value(2);
                  if (!v) {
                    // A key that is not set matches an expected null and nothing else, which lets
                    // a script check that a key is absent.
                    if (!(want.is_null())) r.fail(s, "\"" + s.args[1] + "\" is not set");
                    return;
                  }
                  if (!session::near_equal(*v, want, session::kTolerance))
                    r.fail(s, "\"" + s.args[1] + "\" is " + v->dump() + ", expected " + want.dump());
                } else if (what == "global") {
                  if (!need(2)) return;
                  const SessionGlobals::Entry* e = SessionGlobals::find(s.args[1]);
                  if (!e) return r.fail(s, "no process-wide value \"" + s.args[1] + "\"");
                  JsonValue got = e->get(), want = s.value(2);
                  // Compared exactly, without the tolerance used for fields and preferences.
                  if (!(got == want)) r.fail(s, s.args[1] + " is " + got.dump() + ", expected " + want.dump());
                } else if (what == "log" || what == "no-log" || what == "log-count") {
                  double want = 0;
                  // need() has to come first in each branch, as count_arg() reads argument 2
                  // without checking that it is there.
                  if (what == "log-count" ? !need(2) || !count_arg(2, want) : !need(1)) return;
                  size_t seen = 0;
                  // Counts lines, not occurrences: a line that has the text twice adds one.
                  for (const std::string* line : r.log_since_start()) seen += line->find(s.args[1]) != std::string::npos;
                  if (what == "log-count") {
                    if (double(seen) != want)
                      r.fail(s, fmt::format("\"{}\" is in {} log lines, expected {}", s.args[1], seen, want));
                  } else if ((seen > 0) != (what == "log")) {
                    r.fail(s, std::string(seen ? "the log has" : "the log lacks") + " \"" + s.args[1] + "\"");
                  }
                } else if (what == "log-order") {
                  // Two things that happened within one frame, told apart by the order of their lines.
                  if (!need(2)) return;
                  const auto lines = r.log_since_start();
                  // The number of lines stands for "not found", as no index can reach it.
                  size_t first = lines.size(), then = lines.size();
                  for (size_t i = 0; i < lines.size(); ++i) {
                    if (first == lines.size() && lines[i]->find(s.args[1]) != std::string::npos) first = i;
                    // Both marks take the earliest line. For lines a, b, a the order a b holds (0
                    // before 1), but b a fails (1 after 0) although another a follows. Texts found
                    // in the same line pass.
                    if (lines[i]->find(s.args[2]) != std::string::npos) then = std::min(then, i);
                  }
                  if (first == lines.size() || then == lines.size())
                    r.fail(s, "the log lacks \"" + (first == lines.size() ? s.args[1] : s.args[2]) + "\"");
                  else if (first > then)
                    r.fail(s, "\"" + s.args[2] + "\" came before \"" + s.args[1] + "\"");
                } else if (what == "changed" || what == "same") {
                  // A field against the value `keep` took of it earlier.
                  if (!need(3)) return;
                  auto kept = r.kept_.find(s.args[1]);
                  if (kept == r.kept_.end()) return r.fail(s, "nothing kept as \"" + s.args[1] + "\"");
                  std::string field;
                  Component* c = component_at(r, s, s.args[2], s.args[3], field);
                  if (!c) return;
                  const FieldInfo* f = c->type().find_field(field);
                  if (!f) return r.fail(s, c->type().name + " has no field " + field);
                  const JsonValue now = f->codec->save(f->in(static_cast<void*>(c)));
                  const bool same = session::near_equal(now, kept->second, session::kTolerance);
                  // A change smaller than the tolerance still counts as the same, so `changed`
                  // needs a difference that near_equal() can see.
                  if (same != (what == "same"))
                    r.fail(s, field + " is " + now.dump() + (same ? ", as kept" : ", kept as " + kept->second.dump()));
                } else if (what == "service") {
                  // A service's recorded state, as `dump` shows it: NAME, then a dotted path into it.
                  if (!need(3)) return;
                  JsonValue state;
                  bool found = false;
                  if (s.args[1] == "prefs") {
                    if (auto* p = r.world().service<Preferences>()) state = p->dump(), found = true;
                  }
                  for (auto& svc : r.world().services())
                    if (!found && s.args[1] == svc->service_name()) state = svc->dump_state(), found = true;
                  if (!found) return r.fail(s, "no service \"" + s.args[1] + "\"");
                  // Points into the local copy `state`, which therefore has to live until the
                  // comparison is done.
                  const JsonValue* at = &state;
                  std::string step;
                  // The loop runs one place past the last character, so the end of the path closes
                  // its last step as a dot would. For "cars.0.name" the steps cars, 0 and name are
                  // taken at positions 4, 6 and 11. A step that finds nothing ends the walk.
                  for (size_t i = 0; at && i <= s.args[2].size(); ++i) {
                    if (i < s.args[2].size() && s.args[2][i] != '.') {
                      step += s.args[2][i];
                      continue;
                    }
                    if (at->is_array()) {
                      double n;
                      // In an array the step is an index from 0. A word that is no number, a
                      // negative one or one past the end gives null, treated like a missing name.
                      at = parse_number(step, n) && n >= 0 && size_t(n) < at->size() ? &(*at)[size_t(n)] : nullptr;
                    } else {
                      at = at->find(step);
                    }
                    step.clear();
                  }
                  const JsonValue want = s.value(3);
                  if (!at) {
                    // A path that leads nowhere satisfies an expected null, as an unset key does
                    // for `expect pref`.
                    if (!want.is_null()) r.fail(s, s.args[1] + " has no " + s.args[2]);
                    return;
                  }
                  if (!session::near_equal(*at, want, session::kTolerance))
                    r.fail(s, s.args[1] + " " + s.args[2] + " is " + at->dump() + ", expected " + want.dump());
                } else if (what == "errors") {
                  // Every scene error raised, the repeats the log leaves out included.
                  double want = 0;
                  if (!need(1) || !count_arg(1, want)) return;
                  // The world's count runs on for its whole life, so the count from the start of
                  // the run is taken off.
                  const size_t got = r.world().error_count() - r.errors_start_;
                  if (double(got) != want) r.fail(s, fmt::format("{} scene errors were raised, expected {}", got, want));
                } else if (what == "sound") {
                  if (!need_between(1, 2)) return;
                  // -1 means that no count was given, and one start is then enough. An explicit 0
                  // is different: it demands that the clip never started.
                  double want = -1;
                  if (s.args.size() == 3 && !count_arg(2, want)) return;
                  auto* audio = AudioSystem::of(r.world());
                  if (!audio) return r.fail(s, "this run has no audio");
                  size_t seen = 0;
                  bool forgotten = false;
                  for (uint64_t n = r.sound_start_; n < audio->start_count(); ++n) {
                    const AudioSystem::Start* st = audio->start(n);
                    // The audio system no longer has a record of this start, so its clip is
                    // unknown and it is not counted. The failure message then says that the count
                    // covers the latest sounds only.
                    if (!st) forgotten = true;
                    else seen += st->clip->name() == s.args[1];
                  }
                  if (want < 0 ? seen == 0 : double(seen) != want)
                    r.fail(s, fmt::format("\"{}\" started {} times since the script began{}", s.args[1], seen,
                                          forgotten ? " (of the latest sounds only)" : ""));
                } else if (what == "playing" || what == "silent") {
                  if (what == "playing" ? !need_between(1, 2) : !need(1)) return;
                  AudioSource* src = source_at(s.args[1]);
                  if (!src) return;
                  const AudioClip* clip = src->resolved_clip();
                  // A source may have no clip, so the name is settled here before the messages and
                  // the comparison below use it.
                  const std::string name = clip ? clip->name() : "no clip";
                  if (what == "silent") {
                    if (src->is_playing()) r.fail(s, "\"" + s.args[1] + "\" is playing " + name);
                  } else if (!src->is_playing()) {
                    // Silence is tested before the clip: a source that holds the right clip but is
                    // not playing it fails. Without a CLIP argument, any clip that plays will do.
                    r.fail(s, "\"" + s.args[1] + "\" is silent");
                  } else if (s.args.size() == 3 && name != s.args[2]) {
                    r.fail(s, "\"" + s.args[1] + "\" is playing " + name);
                  }
                } else if (what == "refused") {
                  // A tap that must find nothing: the button is covered, off screen or not taking input.
                  if (!need(1)) return;
                  GameObject* o = object_at(r, s, s.args[1]);
                  if (!o) return;
                  auto* b = o->get_component<Button>();
                  // A missing object or Button is a failure, not a refusal; otherwise a misspelled
                  // path would make this check pass.
                  if (!b) return r.fail(s, "\"" + s.args[1] + "\" has no Button");
                  if (UiSystem::of(r.world()).tap_refusal(*b).empty()) r.fail(s, "\"" + s.args[1] + "\" takes a tap");
                } else {
                  // parse() checks the word count of `expect` but not its kind, so a misspelled
                  // kind comes to light here, when the step runs.
                  r.fail(s, "unknown expectation \"" + what + "\"");
                }
              });
}

}  // namespace nr
