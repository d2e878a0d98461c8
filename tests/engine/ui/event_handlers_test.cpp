// Click handlers as scene data: every argument kind reaches the named operation; broken entries
// are precise load errors; entries that break at run time are skipped and logged with the
// button's path while the others still run.
#include "ui_fixture.h"

namespace nr::test {
namespace {

// Fixture that writes scenes as JSON text. Recorders log each operation they receive in
// UiRecorder::calls(), which the tests compare with the entries of the pressed button.
class Handlers : public UiFixture {
 protected:
  // A scene with the recorder, a panel and a button whose onClick holds `entries`.
  std::vector<LoadProblem> load_button(const std::string& entries) {
    // Panel has no components on purpose: it serves as an object argument and as a target that
    // lacks a UiRecorder. The second recorder, Other, can lose its component without affecting
    // entries aimed at the first.
    return load(recorder_object() + ", " + recorder_object("Other") + ", " +
                object("Canvas", canvas(),
                       object("Panel", "") + ", " +
                           object("Go", rect_px(0, 0, 100, 50) + ", " + image() +
                                            ", {\"type\": \"Button\", \"fields\": {\"onClick\": [" + entries + "]}}")));
  }
  // Builds one handler entry. The operation is quoted here, but argument and target are pasted in
  // as raw JSON, so a string must bring its own quotes and null can be passed as it is. An empty
  // argument leaves the key out, which is not the same as a null argument.
  static std::string entry(const std::string& op, const std::string& argument = "",
                           const std::string& target = "\"Recorder\"") {
    return "{\"target\": " + target + ", \"component\": \"UiRecorder\", \"operation\": \"" + op + "\"" +
           (argument.empty() ? "" : ", \"argument\": " + argument) + "}";
  }
  Button& button() { return get<Button>("Canvas/Go"); }
};

TEST_F(Handlers, EveryArgumentKindReachesTheNamedOperationInOrder) {
  // Numbers are judged by value, not spelling: -2.0 is whole and reaches the int operation as -2,
  // and 4 is accepted where 2.5 is. Null is a valid object argument and arrives as such.
  auto problems =
      load_button(entry("Ping") + ", " + entry("Flag", "true") + ", " + entry("Count", "3") + ", " +
                  entry("Count", "-2.0") + ", " + entry("Amount", "2.5") + ", " + entry("Amount", "4") + ", " +
                  entry("Say", "\"Play\"") + ", " + entry("Show", "\"Canvas/Panel\"") + ", " + entry("Show", "null"));
  // Reading problems[0] is fine with an empty list, because the streamed message is evaluated only
  // when the assertion fails.
  ASSERT_TRUE(problems.empty()) << problems[0].to_string();
  EXPECT_TRUE(ui->press(button()));
  EXPECT_EQ(UiRecorder::calls(),
            (std::vector<std::string>{"Ping()", "Flag(true)", "Count(3)", "Count(-2)", "Amount(2.5)", "Amount(4)",
                                      "Say(Play)", "Show(Canvas/Panel)", "Show(null)"}));
  EXPECT_EQ(button().on_click().size(), 9u);
  EXPECT_EQ(button().on_click()[0].op(), UiRecorder::static_type().find_op("Ping")) << "resolved once, at load";
}

// One broken entry and the error it must give. The field is written as if the entry stood first in
// the list; the test moves the index.
struct BrokenCase {
  const char* what;
  std::string entry;
  const char* field;
  const char* message;
};

TEST_F(Handlers, BrokenEntriesArePreciseLoadErrorsAndNothingLoads) {
  // Each entry has a single fault, so the expected message is unambiguous. The out of range case
  // uses 3000000000, which is whole but above the largest 32-bit int, 2147483647. The type
  // messages tell a whole number such as 7 from a number such as 2.5.
  const std::vector<BrokenCase> cases = {
      {"unknown operation", entry("Pong"), "onClick[0].operation",
       "UiRecorder has no operation \"Pong\" (it has Ping, Flag, Count, Amount, Say, Show, Fail)"},
      {"unknown component type", "{\"target\": \"Recorder\", \"component\": \"MainMenuX\", \"operation\": \"Ping\"}",
       "onClick[0].component", "unknown component type \"MainMenuX\""},
      {"a string for an int", entry("Count", "\"three\""), "onClick[0].argument",
       "UiRecorder.Count takes an int, got a string"},
      {"a fraction for an int", entry("Count", "2.5"), "onClick[0].argument",
       "UiRecorder.Count takes an int, got a number"},
      {"a number for a bool", entry("Flag", "1"), "onClick[0].argument",
       "UiRecorder.Flag takes a bool, got a whole number"},
      {"a number for a string", entry("Say", "7"), "onClick[0].argument",
       "UiRecorder.Say takes a string, got a whole number"},
      {"a number for an object", entry("Show", "7"), "onClick[0].argument",
       "UiRecorder.Show takes an object path or null, got a whole number"},
      {"an argument for an operation without one", entry("Ping", "\"x\""), "onClick[0].argument",
       "UiRecorder.Ping takes no argument"},
      {"a missing argument", entry("Say"), "onClick[0].argument", "UiRecorder.Say needs a string argument"},
      {"a whole number out of range", entry("Count", "3000000000"), "onClick[0].argument",
       "UiRecorder.Count: whole number out of range"},
      {"a target path that points nowhere", entry("Ping", "", "\"Nowhere\""), "onClick[0].target",
       "the path \"Nowhere\" points nowhere"},
      {"a target without the component", entry("Ping", "", "\"Canvas/Panel\""), "onClick[0].target",
       "\"Canvas/Panel\" has no UiRecorder"},
      {"an object argument path that points nowhere", entry("Show", "\"Canvas/Nope\""), "onClick[0].argument",
       "the path \"Canvas/Nope\" points nowhere"},
      {"an unknown key",
       "{\"target\": \"Recorder\", \"component\": \"UiRecorder\", \"operation\": \"Ping\", "
       "\"arg\": 1}",
       "onClick[0].arg", "unknown key (expected target, component, operation, argument)"},
      {"no operation", "{\"target\": \"Recorder\", \"component\": \"UiRecorder\"}", "onClick[0].operation",
       "expected the operation's name"},
      {"no target key", "{\"component\": \"UiRecorder\", \"operation\": \"Ping\"}", "onClick[0].target",
       "expected the target object's path, or null"},
      {"not an object", "\"UiRecorder.Ping\"", "onClick[0]",
       "expected a handler {target, component, operation, argument}, got a string"},
  };
  for (const BrokenCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A good entry first: the broken one is named by its own index.
    auto problems = load_button(entry("Ping") + ", " + c.entry);
    // Exactly one problem means that the valid Ping entry adds none and that one fault does not
    // set off further reports.
    ASSERT_EQ(problems.size(), 1u);
    std::string field = c.field;
    // Turns "onClick[0].argument" into "onClick[1].argument". Every field in the table must
    // contain "[0]", since replace() throws when find() returns npos.
    field.replace(field.find("[0]"), 3, "[1]");
    EXPECT_EQ(problems[0].object, "Canvas/Go");
    EXPECT_EQ(problems[0].component, "Button");
    EXPECT_EQ(problems[0].field, field);
    EXPECT_EQ(problems[0].message, c.message);
    // An empty world after each failed load also lets the next case use the same names and paths.
    EXPECT_EQ(world.root_count(), 0u) << "a scene with a broken handler does not start half-built";
  }
}

TEST_F(Handlers, ASliderEntryOnAnIntOperationWithoutArgumentIsAnErrorNotAValue) {
  // Leaving out the argument is not taken as a request to pass something else: Count needs an int,
  // so the load reports the entry just as it does for a button.
  auto problems = load(recorder_object() + ", " +
                       object("S",
                              "{\"type\": \"Slider\", \"fields\": {\"onValueChanged\": [{\"target\": "
                              "\"Recorder\", \"component\": \"UiRecorder\", \"operation\": \"Count\"}]}}"));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "onValueChanged[0].argument");
  EXPECT_EQ(problems[0].message, "UiRecorder.Count needs an int argument");
}

TEST_F(Handlers, EntriesThatBreakAtRunTimeAreSkippedAndLoggedWithTheButtonsPath) {
  // The entries are 0 without a target, 1 "one", 2 failing, 3 "two" and 4 on Other. A null target
  // is accepted by the load and matters only when the button is pressed.
  ASSERT_TRUE(load_button(entry("Ping", "", "null") + ", " + entry("Say", "\"one\"") + ", " + entry("Fail") + ", " +
                          entry("Say", "\"two\"") + ", " + entry("Say", "\"three\"", "\"Other\""))
                  .empty());
  // The last entry's target loses its component: the target has no UiRecorder any more.
  world.destroy(get<UiRecorder>("Other"));
  // Destruction takes effect at the end of the frame, so a step is needed before the component is
  // really gone.
  world.step();
  log::LogCapture log;
  EXPECT_TRUE(ui->press(button()));
  // Fail() appears because the call was made and recorded before it failed. "three" is absent
  // because its target could no longer receive it.
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Say(one)", "Fail()", "Say(two)"}));
  EXPECT_TRUE(log.contains("Canvas/Go (Button) during click: onClick[0]: no target")) << log.joined();
  // A failure inside an operation is logged under the target's path, whereas an entry that cannot
  // be called is logged under the button's path and its index.
  EXPECT_TRUE(log.contains("Recorder (UiRecorder) during click: the operation failed")) << log.joined();
  EXPECT_TRUE(log.contains("Canvas/Go (Button) during click: onClick[4]: the target Other has no UiRecorder"))
      << log.joined();
}

TEST_F(Handlers, ATargetThatIsGoneOrInactiveIsSkippedAndTheRestStillRun) {
  ASSERT_TRUE(load_button(entry("Say", "\"first\"") + ", " + entry("Ping")).empty());
  // Code adds entries too; a broken one is reported at once and again, with the path, when called.
  EXPECT_EQ(button().on_click().add(&at("Recorder"), "UiRecorder", "Nope"),
            "UiRecorder has no operation \"Nope\" (it has Ping, Flag, Count, Amount, Say, Show, Fail)");
  // An empty string means the entry was added without a problem. The broken entry before it was
  // kept as well and holds index 2, so this one becomes index 3.
  EXPECT_EQ(button().on_click().add(&at("Recorder"), "UiRecorder", "Count", OpArg::of(5)), "");
  log::LogCapture log;
  ui->press(button());
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Say(first)", "Ping()", "Count(5)"}));
  EXPECT_TRUE(log.contains("Canvas/Go (Button) during click: onClick[2]: UiRecorder has no operation \"Nope\""))
      << log.joined();

  UiRecorder::calls().clear();
  at("Recorder").set_active(false);
  ui->press(button());
  EXPECT_TRUE(UiRecorder::calls().empty()) << "an inactive target receives no reactions";
  // Of the four entries, the one naming "Nope" has no operation to call, so 0, 1 and 3 are left to
  // warn about the inactive target.
  EXPECT_EQ(log.count("its target Recorder is inactive"), 3) << "one warning per entry, not per press";
  ui->press(button());
  EXPECT_EQ(log.count("its target Recorder is inactive"), 3);

  // Made active again first, so that the silence after the next press comes from the pending
  // destruction and not from inactivity.
  at("Recorder").set_active(true);
  world.destroy(at("Recorder"));
  ui->press(button());
  EXPECT_TRUE(UiRecorder::calls().empty()) << "going away at the end of the frame";
  world.step();
  ui->press(button());
  // Once the frame has ended, the entry can still tell a target that was destroyed from one that
  // was never set, which is reported as "no target".
  EXPECT_TRUE(log.contains("Canvas/Go (Button) during click: onClick[0]: the target was destroyed")) << log.joined();
}

TEST_F(Handlers, ACopiedTemplatesButtonCallsTheCopiesOfItsTargets) {
  // Target and argument are written as full paths to the original tile, so a copy that merely kept
  // them would call the original.
  load_ok(object("Canvas", canvas(),
                 object("Tile",
                        "{\"type\": \"UiRecorder\", \"fields\": {\"label\": \"original\"}}, " +
                            rect_px(0, 0, 100, 100) + ", " + image() +
                            ", {\"type\": \"Button\", \"fields\": {\"onClick\": [{\"target\": \"Canvas/Tile\", "
                            "\"component\": \"UiRecorder\", \"operation\": \"Show\", \"argument\": "
                            "\"Canvas/Tile/Marker\"}]}}",
                        object("Marker", ""))));
  GameObject& copy = world.instantiate(at("Canvas/Tile"), {.parent = &at("Canvas")});
  // The new name makes the two markers distinguishable by path, as the labels do for the two
  // recorders.
  copy.set_name("Copy");
  copy.get_component<UiRecorder>()->label = "copy";
  // The copy is pressed first and the original after it, which shows that remapping the copy's
  // entries left the original's own entries alone.
  ui->press(*copy.get_component<Button>());
  ui->press(get<Button>("Canvas/Tile"));
  EXPECT_EQ(UiRecorder::calls(),
            (std::vector<std::string>{"copy.Show(Canvas/Copy/Marker)", "original.Show(Canvas/Tile/Marker)"}));
}

}  // namespace
}  // namespace nr::test
