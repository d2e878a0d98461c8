// `nightrun --check` on copies of the game's data, each broken one way: every problem is printed
// on stdout, the exit status is 1, and "sound" is never said after an error.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <cstring>
#include <functional>
#include <regex>
#include <sstream>
#include <string>

#include "engine/json/json_value.h"

namespace nr {
namespace {

namespace fs = std::filesystem;

// Reads in binary so that the text goes back through write() byte for byte. A file that cannot be
// opened gives an empty string, which the callers turn into a test failure: replace_once finds
// nothing in it, and rewrite gets no document.
std::string read(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Replaces the whole file. The stream is a temporary, so it is flushed and closed by the end of
// the statement, before the program under test opens the file.
void write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }

// Changes the first occurrence only. The assertion catches game data that no longer holds `from`,
// where the case would otherwise run on an unspoiled copy. A failed ASSERT leaves this function,
// not the test that called it, so the check still runs afterwards.
void replace_once(const fs::path& p, const std::string& from, const std::string& to) {
  std::string text = read(p);
  auto at = text.find(from);
  ASSERT_NE(at, std::string::npos) << from;
  write(p, text.replace(at, from.size(), to));
}

// A copy of the value with each object, its own members rebuilt first, passed through `edit`.
JsonValue edited(const JsonValue& v, const std::function<JsonValue(const JsonValue&)>& edit) {
  // Arrays are walked but never passed to `edit` themselves; an edit that changes a list has to do
  // so from the object that holds it.
  if (v.is_array()) {
    JsonValue a = JsonValue::array();
    for (const JsonValue& e : v.items()) a.push_back(edited(e, edit));
    return a;
  }
  if (!v.is_object()) return v;
  JsonValue o = JsonValue::object();
  for (const auto& [key, e] : v.members()) o.add(key, edited(e, edit));
  // Runs after the members are rebuilt, so `edit` sees children that are already edited, and what
  // it returns is not walked again.
  return edit(o);
}

// False for a missing key and for a value that is not a string, so the edits can ask this of any
// object in the document.
bool has_string(const JsonValue& o, const char* key, const std::string& value) {
  const JsonValue* v = o.find(key);
  return v && v->is_string() && v->as_string() == value;
}

// Without the child object named `drop` under the object named `parent`.
JsonValue without_child(const JsonValue& doc, const std::string& parent, const std::string& drop) {
  return edited(doc, [&](const JsonValue& o) {
    // Every object of the document comes through here, components included; those that do not
    // match are handed back as they are.
    if (!has_string(o, "name", parent) || !o.find("children")) return o;
    JsonValue kept = JsonValue::array();
    for (const JsonValue& c : o.find("children")->items())
      if (!has_string(c, "name", drop)) kept.push_back(c);
    JsonValue out = o;
    out.set("children", std::move(kept));
    return out;
  });
}

// With the array field `key` of every component of type `type` cut to its first `keep` entries.
JsonValue with_field_cut(const JsonValue& doc, const std::string& type, const std::string& key, size_t keep) {
  // `type` sits beside `fields` in a component, so the match is made on the component and the cut
  // inside its `fields` object.
  return edited(doc, [&](const JsonValue& o) {
    const JsonValue* fields = o.find("fields");
    if (!has_string(o, "type", type) || !fields || !fields->find(key)) return o;
    JsonValue cut = JsonValue::array();
    const std::vector<JsonValue>& all = fields->find(key)->items();
    // The second bound leaves an array shorter than `keep` whole instead of reading past its end.
    for (size_t i = 0; i < keep && i < all.size(); ++i) cut.push_back(all[i]);
    JsonValue new_fields = *fields;
    new_fields.set(key, std::move(cut));
    JsonValue out = o;
    out.set("fields", std::move(new_fields));
    return out;
  });
}

void rewrite(const fs::path& p, const std::function<JsonValue(const JsonValue&)>& change) {
  // The document must still be valid JSON here; cases that need broken JSON use write() or
  // replace_once() instead.
  auto doc = JsonValue::parse(read(p));
  ASSERT_TRUE(doc) << p;
  write(p, change(*doc).dump(1));
}

// Declared before the struct is complete; naming `struct Broken` here declares it in this
// namespace, so it is the type defined below. GoogleTest finds the function by argument lookup and
// prints a case by its name instead of its raw bytes.
void PrintTo(const struct Broken& b, std::ostream* os);

struct CheckRun {
  int status = -1;
  std::string out;
};

// Runs the real program through the shell and collects its stdout. Stderr is not redirected, so a
// problem printed only there is missing from `out` and fails the test.
CheckRun check(const fs::path& data) {
  const std::string cmd = std::string(NR_NIGHTRUN) + " --check --quiet --data '" + data.string() + "'";
  CheckRun r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  // Called once the output has been read to its end, so the child cannot be stuck on a full pipe
  // while pclose waits for it.
  int st = pclose(p);
  // A program killed by a signal gives -1, which is neither the 0 nor the 1 the tests expect, so a
  // crash does not pass for a reported problem.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

struct Broken {
  // Also the suffix of the test's name, so it must be unique in the table and made of letters,
  // digits and underscores.
  const char* name;
  std::function<void(const fs::path& data)> spoil;
  const char* problem;  // a part of a line on stdout; '#' stands for a line or column number
};

void PrintTo(const Broken& b, std::ostream* os) { *os << b.name; }

// Whether `out` holds `problem`, each '#' in it matching a number (data lines move as the
// scenes grow).
bool shows(const std::string& out, const std::string& problem) {
  // Everything but '#' is matched literally: "line #, column #" becomes "line [0-9]+, column
  // [0-9]+", while the dot of "Demo.json" is escaped.
  std::string pattern;
  for (char c : problem) {
    if (c == '#')
      pattern += "[0-9]+";
    else if (std::strchr("\\^$.|?*+()[]{}", c))
      pattern += std::string("\\") + c;
    else
      pattern += c;
  }
  return std::regex_search(out, std::regex(pattern));
}

// Each case spoils its own copy of the data, so cases cannot affect one another or the source
// folder.
class CheckReports : public ::testing::TestWithParam<Broken> {
 protected:
  void SetUp() override {
    // A writable array, because mkdtemp puts the final name over the X's in place.
    char pattern[] = "/tmp/nr-check-XXXXXX";
    dir_ = mkdtemp(pattern);
    fs::copy(NR_DATA_DIR, dir_ / "data", fs::copy_options::recursive);
  }
  void TearDown() override {
    // The error_code overload keeps a failed clean-up from throwing out of the teardown.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  fs::path data() const { return dir_ / "data"; }
  fs::path dir_;
};

TEST_P(CheckReports, EveryProblemOnStdoutAndNeverSound) {
  GetParam().spoil(data());
  CheckRun r = check(data());
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_TRUE(shows(r.out, GetParam().problem)) << r.out;
  EXPECT_EQ(r.out.find("sound"), std::string::npos) << r.out;
}

// Some expected numbers follow from the input. `{"Audio": 8` is 11 characters, so its missing
// brace is reported at column 12. Of 30000 brackets the 257th is the first past the limit of 256.
// 9223372036854775808 is 2^63, one more than a signed 64-bit number holds. Build numbers count
// from 0, so the 7 is number 1.
const Broken kBroken[] = {
    {"BuildListNotAList", [](const fs::path& d) { write(d / "scenes/build.json", R"({"scenes": "Demo"})"); },
     "scenes/build.json: expected {\"scenes\": [names]}"},
    {"BuildEntryNotAName",
     [](const fs::path& d) { write(d / "scenes/build.json", R"({"scenes": ["Splash", 7, "../x"]})"); },
     "scenes/build.json: build number 1: expected a scene name or null, got a whole number"},
    {"LayerNumber99", [](const fs::path& d) { replace_once(d / "layers.json", "\"Audio\": 8", "\"Audio\": 99"); },
     "layers.json: layer \"Audio\" must be a whole number in 0..31"},
    {"LayersNotJson", [](const fs::path& d) { write(d / "layers.json", "{\"Audio\": 8"); },
     "layers.json: not valid JSON: line 1, column 12: the object is not closed"},
    {"SceneFileIsAFolder",
     [](const fs::path& d) {
       // The file has to go first, since a directory cannot be created under a name that a file
       // holds.
       fs::remove(d / "scenes/Demo.json");
       fs::create_directory(d / "scenes/Demo.json");
     },
     "build number 10 (\"Demo\") has no scene file"},
    {"NulInAnObjectName", [](const fs::path& d) { replace_once(d / "scenes/Demo.json", "\"name\": \"Sun\"", "\"name\": \"Su\\u0000n\""); },
     "name: expected a non-empty name without '/' or control characters"},
    {"NumberPastDouble", [](const fs::path& d) { replace_once(d / "scenes/Demo.json", "\"field_of_view\": 60", "\"field_of_view\": 1e400"); },
     "Demo.json: not valid JSON: line #, column #: key \"field_of_view\": the number 1e400 is out of range"},
    {"SecondsPastInt64",
     [](const fs::path& d) { replace_once(d / "scenes/GamePlay.json", "\"currentDestination\": 0", "\"currentDestination\": 9223372036854775808"); },
     "currentDestination: line #: 9223372036854775808 is out of range"},
    {"DeepNesting",
     [](const fs::path& d) { write(d / "scenes/Demo.json", std::string(30000, '[') + std::string(30000, ']')); },
     "Demo.json: not valid JSON: line 1, column 257: nested deeper than 256 levels"},
    {"CurrentDestination99",
     [](const fs::path& d) { replace_once(d / "scenes/GamePlay.json", "\"currentDestination\": 0", "\"currentDestination\": 99"); },
     "Levels/Level0 (LevelView): currentDestination: 99 names no destination (the level has 4)"},
    {"NegativeCountdown",
     [](const fs::path& d) { replace_once(d / "scenes/GamePlay.json", "\"TotalTime\": 66.0", "\"TotalTime\": -66.0"); },
     "Levels/Level0 (LevelView): TotalTime: a countdown time cannot be negative (-66)"},
    {"Level9Removed",
     [](const fs::path& d) {
       rewrite(d / "scenes/GamePlay.json", [](const JsonValue& v) { return without_child(v, "Levels", "Level9"); });
     },
     "Levels (Levels): needs 10 level objects (levels 0 to 9), has 9"},
    {"ObjectivesCutTo3",
     [](const fs::path& d) {
       rewrite(d / "scenes/GamePlay.json",
               [](const JsonValue& v) { return with_field_cut(v, "ObjectiveController", "Objectives", 3); });
     },
     "(ObjectiveController) Objectives: needs at least 10 entries, has 3"},
    {"EnemiesCutTo2",
     [](const fs::path& d) {
       rewrite(d / "scenes/GamePlay.json", [](const JsonValue& v) { return with_field_cut(v, "PlayerChange", "Enemies", 2); });
     },
     "(PlayerChange) Enemies: needs at least 3 entries, has 2"},
};

INSTANTIATE_TEST_SUITE_P(Table, CheckReports, ::testing::ValuesIn(kBroken),
                         [](const auto& info) { return std::string(info.param.name); });

// The counterpart of the table: the unspoiled data passes, so the failures above come from the
// spoiling. The whole output is compared, so one extra line on stdout fails it too.
TEST(Check, TheGamesOwnDataIsSound) {
  CheckRun r = check(NR_DATA_DIR);
  EXPECT_EQ(r.status, 0) << r.out;
  EXPECT_EQ(r.out, "all scenes and templates are sound\n");
}

}  // namespace
}  // namespace nr
