// The menu kit's parts made in code: a tile filled with its six values, picked and opened; a
// button group chosen by the player and by code; the grid laying tiles out; dialogs and windows.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "kits/menukit/button_group.h"
#include "kits/menukit/grid_layout.h"
#include "kits/menukit/level_details.h"
#include "kits/menukit/level_tile.h"
#include "kits/menukit/menu_dialog.h"
#include "kits/menukit/menu_window.h"

namespace nr::test {
namespace {

// Records the values handlers pass.
class Picks : public Component {
  NR_COMPONENT(Picks, Component)
 public:
  // Handlers are bound by component name and op name as strings, so Take has to be registered here
  // before on_selected or on_changed can call it.
  static void reflect(TypeBuilder<Picks>& t) { t.op("Take", &Picks::Take); }
  void Take(int v) { values.push_back(v); }
  std::vector<int> values;
};
NR_REGISTER_COMPONENT(Picks)

class MenuKit : public ::testing::Test {
 protected:
  void SetUp() override {
    // Keeps log lines that the tests provoke on purpose off the terminal. The switch is not part
    // of the fixture, so TearDown has to turn it back on for the tests that follow.
    log::set_stderr(false);
    world.add_service(std::make_unique<UiSystem>());
    // Picks sits on an object of its own, so handlers are called across objects, as they would be
    // from a menu to its screen.
    picks = &world.create_object("Picks").add_component<Picks>();
  }
  void TearDown() override { log::set_stderr(true); }
  template <class T>
  T& widget(const char* name, GameObject* parent = nullptr) {
    // The RectTransform goes on before the widget, so the widget has its rectangle from the moment
    // it is added.
    GameObject& o = world.create_object(name, parent);
    o.add_component<RectTransform>();
    return o.add_component<T>();
  }
  World world;
  Picks* picks = nullptr;
  // Collects log lines while the fixture lives, whether or not they go to stderr, so a test can
  // search them.
  log::LogCapture logs;
};

TEST_F(MenuKit, ATileShowsItsValuesAndPickingItTellsTheDetailsAndItsNumber) {
  auto& tile = widget<LevelTile>("Tile");
  tile.title_text = &widget<Text>("Title", &tile.object());
  tile.description_text = &widget<Text>("Description", &tile.object());
  tile.preview_image = &widget<Image>("Preview", &tile.object());
  tile.on_selected.add(&picks->object(), "Picks", "Take");
  // The tile is given no reference to this panel, so Select has to find the LevelDetails in the
  // world by itself.
  auto& details = widget<LevelDetails>("Details");
  details.title_text = &widget<Text>("DetailsTitle");
  details.description_text = &widget<Text>("DetailsText");

  tile.fill("4. Roadblock", "Come down the woods road.", Sprite("preview/level3"), "Loading", 3, "Police barriers.");
  EXPECT_EQ(tile.title_text->text(), "4. Roadblock");
  EXPECT_EQ(tile.description_text->text(), "Come down the woods road.");
  EXPECT_EQ(tile.preview_image->sprite().name(), "preview/level3");
  EXPECT_EQ(tile.scene_name(), "Loading");
  EXPECT_EQ(tile.level_number(), 3);
  EXPECT_EQ(tile.long_description(), "Police barriers.");

  tile.Select();
  // The handler gets the level number passed to fill, 3, and not the 4 that stands in the title.
  EXPECT_EQ(picks->values, std::vector<int>{3});
  EXPECT_EQ(details.title_text->text(), "4. Roadblock");
  // The panel shows the long description, while the tile itself shows the short one.
  EXPECT_EQ(details.description_text->text(), "Police barriers.");

  // A tile can be filled again, and the new values replace the earlier ones.
  tile.fill("", "", Sprite(), "", 0, "");
  tile.Open();
  EXPECT_TRUE(logs.contains("has no scene to open"));
}

TEST_F(MenuKit, AButtonGroupCallsItsHandlersOnlyForThePlayersChoice) {
  auto& group = widget<ButtonGroup>("Group");
  for (const char* n : {"A", "B", "C"}) {
    auto& b = widget<Button>(n, &group.object());
    // The group shows its choice by colouring the Image on each button's own object, so each
    // button needs one here.
    b.object().add_component<Image>();
    group.buttons.push_back(&b);
  }
  group.on_changed.add(&picks->object(), "Picks", "Take");
  // Select is the player's way in: it changes the choice and calls on_changed with the index.
  // set_selected, further down, changes the choice silently and returns whether the index was
  // accepted.
  group.Select(2);
  EXPECT_EQ(group.selected, 2);
  EXPECT_EQ(group.buttons[2]->object().get_component<Image>()->color(), group.selected_color);
  EXPECT_EQ(group.buttons[0]->object().get_component<Image>()->color(), group.normal_color);
  EXPECT_TRUE(group.set_selected(1));
  EXPECT_EQ(picks->values, std::vector<int>{2}) << "a choice made by code calls no handler";
  // Three buttons make 0 to 2 the valid indices, so 3 is just past the end and -1 just before the
  // start. Both calls must leave the choice at 1 and call no handler.
  for (int bad : {3, -1}) {
    EXPECT_FALSE(group.set_selected(bad));
    group.Select(bad);
    EXPECT_EQ(group.selected, 1);
  }
  EXPECT_EQ(picks->values, std::vector<int>{2});
}

TEST_F(MenuKit, TheGridLaysOutActiveChildrenInRowsAndAgainWhenOneIsAdded) {
  auto& grid = widget<GridLayout>("Grid");
  grid.columns = 2;
  grid.cell_size = {100, 50};
  grid.spacing = {10, 5};
  for (int i = 0; i < 3; ++i) widget<Image>(("Cell" + std::to_string(i)).c_str(), &grid.object());
  world.step();
  auto rect_of = [&](size_t i) { return grid.object().child(i)->get_component<RectTransform>(); };
  // Cells are 110 apart across (100 + 10) and 55 apart down (50 + 5), with y negative going down.
  // Cell 1 is in column 1 of row 0, so its left edge is at 110 and its bottom at -50.
  EXPECT_EQ(rect_of(1)->offset_min(), Vec2(110, -50));
  // Cell 2 wraps to column 0 of row 1, so its right edge is at 100 and its top at -55.
  EXPECT_EQ(rect_of(2)->offset_max(), Vec2(100, -55));
  // Nothing asks the grid to lay out again; the next step alone must place the new child. It lands
  // in column 1 of row 1, with its bottom at -(55 + 50) = -105.
  widget<Image>("Cell3", &grid.object());
  world.step();
  EXPECT_EQ(rect_of(3)->offset_min(), Vec2(110, -105));
}

TEST_F(MenuKit, DialogsAndWindowsShowAndHide) {
  auto& dialog = widget<MenuDialog>("Dialog");
  dialog.text = &widget<Text>("Message", &dialog.object());
  dialog.Close();
  EXPECT_FALSE(dialog.object().active_self());
  dialog.Show();
  EXPECT_TRUE(dialog.object().active_self());
  EXPECT_EQ(dialog.text_widget(), dialog.text.get());

  auto& window = widget<MenuWindow>("Holder");
  GameObject& content = world.create_object("Content", &window.object());
  // The window shows and hides this separate object, so the tests look at the content's active
  // state and not at the holder's.
  window.content = &content;
  window.Close();
  EXPECT_FALSE(window.is_open());
  window.Toggle();
  EXPECT_TRUE(window.is_open());
  window.Toggle();
  EXPECT_FALSE(content.active_self());
}

}  // namespace
}  // namespace nr::test
