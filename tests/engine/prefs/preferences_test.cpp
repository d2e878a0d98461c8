// Values in the preferences store: typed round trips through the file, defaults, keys of any
// text, replacing a key's type, deleting, and the JSON dump.
#include "engine/prefs/preferences.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <map>
#include <optional>
#include <variant>

#include "engine/log/log.h"
#include "temp_dir.h"

namespace nr {
namespace {

using Value = std::variant<int32_t, float, std::string>;

// Reads `key` with every typed read: the stored type gives the value, the others their defaults.
void expect_holds(const Preferences& p, const std::string& key, const Value& value) {
  SCOPED_TRACE("key \"" + key + "\"");
  ASSERT_TRUE(p.has_key(key));
  // The defaults differ from the values the tests store, so getting one back means that the read
  // found no value of its type.
  constexpr int32_t kIntDef = -77;
  constexpr float kFloatDef = -7.5f;
  const std::string kStringDef = "default";
  // get_if returns null unless the variant holds that type, so exactly one of the three blocks
  // expects the stored value.
  if (const int32_t* i = std::get_if<int32_t>(&value))
    EXPECT_EQ(p.get_int(key, kIntDef), *i);
  else
    EXPECT_EQ(p.get_int(key, kIntDef), kIntDef);
  if (const float* f = std::get_if<float>(&value)) {
    float got = p.get_float(key, kFloatDef);
    // NaN is unequal to itself, so it needs its own check. Other floats are compared by their
    // bits, because == would accept 0.0f for a stored -0.0f.
    if (std::isnan(*f))
      EXPECT_TRUE(std::isnan(got));
    else
      EXPECT_EQ(std::bit_cast<uint32_t>(got), std::bit_cast<uint32_t>(*f)) << got << " vs " << *f;
  } else {
    EXPECT_EQ(p.get_float(key, kFloatDef), kFloatDef);
  }
  if (const std::string* s = std::get_if<std::string>(&value))
    EXPECT_EQ(p.get_string(key, kStringDef), *s);
  else
    EXPECT_EQ(p.get_string(key, kStringDef), kStringDef);
}

// The type held by the variant picks the setter, and so the type the key gets in the store. The
// last branch relies on Value having just three alternatives.
void put(Preferences& p, const std::string& key, const Value& value) {
  if (const int32_t* i = std::get_if<int32_t>(&value))
    p.set_int(key, *i);
  else if (const float* f = std::get_if<float>(&value))
    p.set_float(key, *f);
  else
    p.set_string(key, std::get<std::string>(value));
}

struct Stored {
  std::string key;
  Value value;
};

// Built once, on the first call, and shared by reference afterwards. The cases cover the ends of
// the integer range, floats that a conversion to text could lose, and strings that are empty,
// quoted, long or not plain ASCII.
const std::vector<Stored>& round_trip_cases() {
  static const std::vector<Stored> cases = {
      {"Level", int32_t(0)},
      {"Cash", int32_t(-1)},
      {"IntMin", int32_t(INT32_MIN)},
      {"IntMax", int32_t(INT32_MAX)},
      {"SoundVolume", 0.5f},
      {"Tenth", 0.1f},
      {"Denormal", 1e-45f},
      {"FloatMax", FLT_MAX},
      {"NegativeZero", -0.0f},
      {"Infinity", INFINITY},
      {"MinusInfinity", -INFINITY},
      {"NotANumber", NAN},
      {"Empty", std::string()},
      {"Name", std::string("Corvane")},
      {"Utf8", std::string("Nachtfahrt \xC3\xBC \xE2\x9C\x93")},
      {"Quoted", std::string("it's \"quoted\"'); DROP TABLE prefs;--")},
      {"Long", std::string(200000, 'x')},
  };
  return cases;
}

TEST(PreferencesValues, TypedValuesRoundTripThroughTheFile) {
  test::TempDir dir;
  const std::string path = dir.file("nested/folders/prefs.sqlite3");  // folders are created
  {
    auto p = Preferences::open(path);
    for (const Stored& c : round_trip_cases()) put(*p, c.key, c.value);
    // Checked before the commit, so these reads see values not yet written; the same check after
    // reopening covers the file.
    for (const Stored& c : round_trip_cases()) expect_holds(*p, c.key, c.value);
    EXPECT_TRUE(p->commit());
  }
  auto reopened = Preferences::open(path);
  EXPECT_TRUE(reopened->set_aside_path().empty());
  for (const Stored& c : round_trip_cases()) expect_holds(*reopened, c.key, c.value);
}

TEST(PreferencesValues, MissingKeysReadAsTheDefault) {
  auto p = Preferences::open(":memory:");
  EXPECT_FALSE(p->has_key("Level"));
  EXPECT_EQ(p->get_int("Level"), 0);
  EXPECT_EQ(p->get_int("Level", 7), 7);
  EXPECT_EQ(p->get_float("SoundVolume"), 0.0f);
  EXPECT_EQ(p->get_float("SoundVolume", 1.0f), 1.0f);
  EXPECT_EQ(p->get_string("Name"), "");
  EXPECT_EQ(p->get_string("Name", "none"), "none");
  // Keys are case-sensitive.
  p->set_int("Car0", 1);
  EXPECT_FALSE(p->has_key("car0"));
  EXPECT_EQ(p->get_int("car0"), 0);
}

TEST(PreferencesValues, WritingAnotherTypeReplacesValueAndType) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  const std::vector<Value> sequence = {int32_t(5),           0.25f, std::string("text"), int32_t(-3),
                                       std::string("again"), 0.75f};
  // Each round opens the file anew and first checks the value of the round before. With i = 3 it
  // must read "text" as a string, then replace it with the integer -3.
  for (size_t i = 0; i < sequence.size(); ++i) {
    {
      auto p = Preferences::open(path);
      if (i > 0) expect_holds(*p, "Mixed", sequence[i - 1]);
      put(*p, "Mixed", sequence[i]);
      expect_holds(*p, "Mixed", sequence[i]);
      EXPECT_TRUE(p->commit());
      // Writing what the key already holds leaves nothing to commit.
      put(*p, "Mixed", sequence[i]);
      EXPECT_FALSE(p->has_pending());
    }
  }
  auto p = Preferences::open(path);
  // No later round checks the last value, so it is read here.
  expect_holds(*p, "Mixed", sequence.back());
}

TEST(PreferencesValues, DeletionsReachTheFile) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    auto p = Preferences::open(path);
    p->set_int("a", 1);
    p->set_float("b", 2.0f);
    p->set_string("c", "3");
    // Puts a, b and c into the file, so that the deletions below act on stored rows and not only
    // on pending changes.
    p->commit();
    p->delete_key("b");
    p->delete_key("a");
    p->set_int("a", 9);  // deleted and written again in one frame: the write wins
    p->set_int("d", 4);
    p->delete_key("d");  // written and deleted in one frame: never stored
    // Deleting an absent key is harmless and does not disturb the commit.
    p->delete_key("never-there");
    EXPECT_FALSE(p->has_key("b"));
    EXPECT_TRUE(p->commit());
  }
  {
    auto p = Preferences::open(path);
    EXPECT_EQ(p->get_int("a"), 9);
    EXPECT_FALSE(p->has_key("b"));
    EXPECT_EQ(p->get_string("c"), "3");
    EXPECT_FALSE(p->has_key("d"));
    // Takes effect for reads at once, before the commit.
    p->delete_all();
    EXPECT_FALSE(p->has_key("a"));
    p->set_int("after", 1);  // a write after delete_all in the same frame is kept
    EXPECT_TRUE(p->commit());
  }
  auto p = Preferences::open(path);
  // The dump shows that "after" is the only key left, so c, which nobody deleted by name, went
  // with delete_all.
  EXPECT_EQ(p->dump().dump(), R"({"after":1})");
}

// Keys are data: whatever they contain is stored as it stands and never read as SQL.
TEST(PreferencesValues, KeysAreStoredVerbatim) {
  // The empty string is a valid key too. The last key is split in two literals because the hex
  // escape would otherwise take the "e" as another digit.
  const std::vector<std::string> keys = {
      "x'); DROP TABLE prefs; --",
      "Robert'); DELETE FROM prefs WHERE ('1'='1",
      "\"double\" 'single' `back`",
      "%_* LIKE wildcards ?1 :name @p $v",
      "semi;colon",
      " spaced key ",
      "",
      "Stra\xC3\x9F"
      "e",
  };
  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  {
    auto p = Preferences::open(path);
    p->set_int("Level", 3);
    // Values run from 100 to 107, so a mix-up between keys shows, and none equals the default of
    // -1 used when reading back.
    for (size_t i = 0; i < keys.size(); ++i) p->set_int(keys[i], int32_t(i) + 100);
    ASSERT_TRUE(p->commit());
    // This key's own text is a DELETE statement; only its own row may go.
    p->delete_key(keys[1]);
    ASSERT_TRUE(p->commit());
  }
  auto p = Preferences::open(path);
  EXPECT_TRUE(p->set_aside_path().empty());
  EXPECT_EQ(p->get_int("Level"), 3);
  for (size_t i = 0; i < keys.size(); ++i) {
    if (i == 1)
      EXPECT_FALSE(p->has_key(keys[i]));
    else
      EXPECT_EQ(p->get_int(keys[i], -1), int32_t(i) + 100) << "key \"" << keys[i] << "\"";
  }
  EXPECT_EQ(p->dump().members().size(), keys.size());  // every key but one, plus "Level"
}

TEST(PreferencesValues, DumpListsEveryKeySortedWithItsType) {
  auto p = Preferences::open(":memory:");
  p->set_int("b", 2);
  p->set_float("a", 0.1f);
  p->set_float("whole", 1.0f);
  p->set_string("c", "x");
  p->set_int("B", 1);
  // Sorting is by byte, so "B" comes before "a". The float 0.1f is printed in short form, and 1.0
  // keeps its fraction, which tells it from an integer.
  EXPECT_EQ(p->dump().dump(), R"({"B":1,"a":0.1,"b":2,"c":"x","whole":1.0})");
  // An empty store gives an empty object, not null.
  EXPECT_TRUE(Preferences::open(":memory:")->dump().is_object());
}

// Sets or clears environment variables for one test and puts them back afterwards.
class EnvGuard {
 public:
  void set(const char* name, const char* value) {
    // Only the first call for a name saves the old value; a second one would otherwise record what
    // the test itself had set.
    if (!saved_.count(name)) {
      const char* old = std::getenv(name);
      // Copied into a string at once, because changing the environment may invalidate the pointer
      // from getenv. An empty optional means the variable was unset, which is different from set
      // to "".
      saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
    }
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvGuard() {
    for (auto& [name, value] : saved_) {
      // Tests whether a value was saved, not whether it is empty, so a variable that was set to ""
      // is set to "" again.
      if (value)
        setenv(name.c_str(), value->c_str(), 1);
      else
        unsetenv(name.c_str());
    }
  }

 private:
  std::map<std::string, std::optional<std::string>> saved_;
};

// XDG_DATA_HOME counts only when it is an absolute path. Unset, empty or relative, it gives way to
// .local/share under HOME.
TEST(PreferencesValues, DefaultPathIsTheUsersDataFolder) {
  struct Case {
    const char* xdg;
    const char* home;
    const char* expected;
  };
  const Case cases[] = {
      {"/data/xdg", "/home/pat", "/data/xdg/nightrun/prefs.sqlite3"},
      {nullptr, "/home/pat", "/home/pat/.local/share/nightrun/prefs.sqlite3"},
      {"", "/home/pat", "/home/pat/.local/share/nightrun/prefs.sqlite3"},
      {"relative/xdg", "/home/pat", "/home/pat/.local/share/nightrun/prefs.sqlite3"},
  };
  for (const Case& c : cases) {
    // One guard per case, so the environment is restored before the next row starts.
    EnvGuard env;
    env.set("XDG_DATA_HOME", c.xdg);
    env.set("HOME", c.home);
    EXPECT_EQ(Preferences::default_path(), c.expected) << "XDG_DATA_HOME=" << (c.xdg ? c.xdg : "(unset)");
  }
}

}  // namespace
}  // namespace nr
