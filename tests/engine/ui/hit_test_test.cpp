// Hit testing: which widget a tap reaches through overlaps, inactive parents, widgets that are
// not interactable, blocking backdrops and see-through graphics.
#include "ui_fixture.h"

namespace nr::test {
namespace {

// Sends taps to one shared canvas and checks which graphic and widget each reaches, whether it is
// accepted and which handlers run. SetUp builds the scene anew for each test, with widgets
// overlapping on purpose, and the tests then go in through hit_test, click, tap, press or the
// pointer calls. Every button says its own name to the recorder. The recorder's list is static and
// only grows, so a test either clears it before each tap or compares the whole sequence at its
// end.
class HitTest : public UiFixture {
 protected:
  void SetUp() override {
    UiFixture::SetUp();
    // The name is both the object's name and the word its handler says, so "Say(Back)" can only
    // come from Back. `extra` adds fields to the Button itself.
    auto btn = [](const std::string& name, float x0, float y0, float x1, float y1, const std::string& extra = "",
                  const std::string& children = "") {
      return object(name, rect_px(x0, y0, x1, y1) + ", " + image() + ", " + button_saying(name, "Recorder", extra),
                    children);
    };
    // Sibling order matters here: Front covers Back only in x 200..300, y 150..200, while Locked,
    // Blocker and Glass each cover the whole button listed before them. Hidden is active itself;
    // only its parent Panel is not.
    load_ok(recorder_object() + ", " +
            object("Canvas", canvas(),
                   btn("Back", 100, 100, 300, 200) + ", " + btn("Front", 200, 150, 400, 250) + ", " +
                       object("Panel", "", btn("Hidden", 500, 100, 700, 200), false) + ", " +
                       btn("Under", 500, 300, 700, 400) + ", " +
                       btn("Locked", 500, 300, 700, 400, "\"interactable\": false") + ", " +
                       btn("Covered", 100, 400, 300, 500) + ", " +
                       object("Blocker", rect_px(100, 400, 300, 500) + ", " + image()) + ", " +
                       btn("Reachable", 500, 450, 700, 550) + ", " +
                       object("Glass", rect_px(500, 450, 700, 550) + ", " + image("\"raycastTarget\": false")) + ", " +
                       btn("Labelled", 20, 20, 90, 60, "",
                           object("Label", "{\"type\": \"Text\", \"fields\": {\"text\": \"Go\"}}"))));
  }
};

// The graphic hit and the widget found differ when the graphic has no widget (Blocker) or when the
// widget sits on a parent (Label in Labelled). A widget may be found and the tap still not
// accepted, as with Locked.
struct TapCase {
  const char* what;
  Vec2 point;
  const char* graphic;  // object of the graphic hit, "" for none
  const char* widget;   // object of the widget found, "" for none
  bool accepted;
  std::vector<std::string> calls;
};

TEST_F(HitTest, ATapReachesTheTopmostInteractableWidgetUnderIt) {
  // The point {250, 175} lies in both Back and Front. At {300, 120} Back ends at x 300, which is
  // excluded, and Front starts only at y 150, so nothing is hit.
  const std::vector<TapCase> cases = {
      {"one button", {150, 120}, "Back", "Back", true, {"Say(Back)"}},
      {"overlap: the later sibling is on top", {250, 175}, "Front", "Front", true, {"Say(Front)"}},
      {"the part of the lower button left uncovered", {120, 190}, "Back", "Back", true, {"Say(Back)"}},
      {"under an inactive parent: nothing there", {600, 150}, "", "", false, {}},
      {"a button that is not interactable blocks the one below", {600, 350}, "Locked", "Locked", false, {}},
      {"a raycast backdrop blocks the button below", {200, 450}, "Blocker", "", false, {}},
      {"a see-through graphic lets the tap pass", {600, 500}, "Reachable", "Reachable", true, {"Say(Reachable)"}},
      {"a label's tap goes to the button above it", {50, 40}, "Label", "Labelled", true, {"Say(Labelled)"}},
      {"a right edge lies outside its button", {300, 120}, "", "", false, {}},
      {"empty screen", {790, 590}, "", "", false, {}},
  };
  for (const TapCase& c : cases) {
    SCOPED_TRACE(c.what);
    UiRecorder::calls().clear();
    // Asking must not click: the calls are compared after the click below, so a handler run here
    // would show up as an extra entry.
    UiSystem::Hit h = ui->hit_test(c.point);
    EXPECT_EQ(h.graphic ? h.graphic->object().name() : "", c.graphic);
    EXPECT_EQ(h.widget ? h.widget->object().name() : "", c.widget);
    EXPECT_EQ(h.accepted, c.accepted);
    Selectable* took = ui->click(c.point);
    EXPECT_EQ(took != nullptr, c.accepted);
    EXPECT_EQ(UiRecorder::calls(), c.calls);
  }
}

// A player's tap on a named button lands at its centre: whatever is drawn there takes it.
TEST_F(HitTest, ATapOnAButtonIsRefusedWhenItIsCoveredInactiveOrLocked) {
  // An empty reason means the tap goes through. Back's centre is (200, 150), exactly Front's
  // upper-left corner; left and top edges belong to a rectangle, so Front takes the tap although
  // most of Back is uncovered.
  const std::pair<const char*, const char*> cases[] = {
      {"Canvas/Front", ""},
      {"Canvas/Reachable", ""},
      {"Canvas/Back", "covered by \"Canvas/Front\""},
      {"Canvas/Covered", "covered by \"Canvas/Blocker\""},
      {"Canvas/Under", "covered by \"Canvas/Locked\""},
      {"Canvas/Panel/Hidden", "not active"},
      {"Canvas/Locked", "not interactable"},
  };
  for (const auto& [path, why] : cases) {
    SCOPED_TRACE(path);
    UiRecorder::calls().clear();
    EXPECT_EQ(ui->tap_refusal(get<Button>(path)), why);
    // The reason and the tap itself must agree: a tap succeeds exactly when the refusal is empty,
    // and then runs one handler.
    EXPECT_EQ(ui->tap(get<Button>(path)), std::string(why).empty());
    EXPECT_EQ(UiRecorder::calls().size(), std::string(why).empty() ? 1u : 0u);
  }
}

// The steps build on each other and the list is not cleared between them, so the last check also
// proves the order of the clicks.
TEST_F(HitTest, ActivatingAndDeactivatingChangesWhatATapReaches) {
  at("Canvas/Panel").set_active(true);
  EXPECT_NE(ui->click({600, 150}), nullptr);
  get<Button>("Canvas/Locked").set_interactable(true);
  EXPECT_NE(ui->click({600, 350}), nullptr);
  // With Front gone, the point in the overlap falls through to Back.
  at("Canvas/Front").set_active(false);
  EXPECT_NE(ui->click({250, 175}), nullptr);
  // A disabled button component lets the tap go to a widget above it; here there is none, so the
  // button's own image just blocks.
  get<Button>("Canvas/Back").set_enabled(false);
  EXPECT_EQ(ui->click({150, 120}), nullptr);
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Say(Hidden)", "Say(Locked)", "Say(Back)"}));
}

TEST_F(HitTest, APressClicksOnlyWhenReleasedOverTheSameButton) {
  EXPECT_NE(ui->pointer_down({150, 120}), nullptr);
  EXPECT_EQ(ui->pressed(), &get<Button>("Canvas/Back"));
  EXPECT_EQ(get<Button>("Canvas/Back").state(), Selectable::State::pressed);
  // (350, 240) lies in Front only. Neither button clicks: Back was pressed but not released on,
  // Front the other way round.
  EXPECT_EQ(ui->pointer_up({350, 240}), nullptr) << "released over another button";
  EXPECT_TRUE(UiRecorder::calls().empty());
  // A release ends the press even without a click, so the next gesture starts from nothing
  // pressed.
  EXPECT_EQ(ui->pressed(), nullptr);

  ui->pointer_down({150, 120});
  // Moving between press and release does no harm as long as the pointer is still over Back.
  ui->pointer_move({170, 130});
  EXPECT_EQ(ui->pointer_up({170, 130}), &get<Button>("Canvas/Back"));
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Say(Back)"}));
  EXPECT_EQ(get<Button>("Canvas/Back").state(), Selectable::State::highlighted) << "still under the pointer";
}

// press() takes the widget directly, with no point involved, so only the widget's own state can
// refuse it.
TEST_F(HitTest, PressRunsHandlersOnlyForAnActiveInteractableButton) {
  EXPECT_TRUE(ui->press(get<Button>("Canvas/Back")));
  EXPECT_FALSE(ui->press(get<Button>("Canvas/Locked")));
  EXPECT_FALSE(ui->press(get<Button>("Canvas/Panel/Hidden")));
  // Destroying takes effect later: the lookup below still finds Front, or it would throw, yet
  // press() already refuses it.
  world.destroy(at("Canvas/Front"));
  EXPECT_FALSE(ui->press(get<Button>("Canvas/Front"))) << "going away at the end of the frame";
  // invoke_click is the game's "as if it had been pressed", whatever the button's state.
  get<Button>("Canvas/Locked").invoke_click();
  EXPECT_EQ(UiRecorder::calls(), (std::vector<std::string>{"Say(Back)", "Say(Locked)"}));
}

TEST_F(HitTest, AHigherSortingOrderCanvasIsOnTopWhateverItsPlaceInTheHierarchy) {
  // This adds a second root beside the canvas from SetUp, so both canvases compete for the same
  // points.
  load_ok(object("Overlay", canvas("\"referenceResolution\": [800, 600], \"sortingOrder\": -1"),
                 object("Cover", rect_px(0, 0, 800, 600) + ", " + image())));
  // The later root canvas has the lower sorting order: it draws first, the buttons stay reachable.
  EXPECT_NE(ui->click({150, 120}), nullptr);
  get<Canvas>("Overlay").set_sorting_order(1);
  EXPECT_EQ(ui->click({150, 120}), nullptr) << "the cover now blocks every tap";
  ui->layout();
  // Stops the test here if the list is empty, since back() needs an entry. The last entry is drawn
  // last and so lies on top.
  ASSERT_FALSE(ui->draw_list().empty());
  EXPECT_EQ(ui->draw_list().back().graphic->object().name(), "Cover");
}

TEST_F(HitTest, TheDrawListFollowsHierarchyOrderAndSkipsWhatIsHidden) {
  get<Image>("Canvas/Under").set_enabled(false);
  ui->layout();
  std::vector<std::string> drawn;
  for (const auto& d : ui->draw_list()) drawn.push_back(d.graphic->object().name());
  // Under is missing because its image is disabled, Hidden because its parent is inactive. Glass
  // stays: ignoring taps does not stop it being drawn. Label follows Labelled, as a child is drawn
  // over its parent.
  EXPECT_EQ(drawn, (std::vector<std::string>{"Back", "Front", "Locked", "Covered", "Blocker", "Reachable", "Glass",
                                             "Labelled", "Label"}));
}

}  // namespace
}  // namespace nr::test
