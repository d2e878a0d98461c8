// Widget state from scene data: texts written into their own storage, images' pictures and
// fill fractions, and how a button's state shows (the disabled-state picture included).
#include "ui_fixture.h"

namespace nr::test {
namespace {

// Checks that texts, images and buttons hold what scene data and code give them, and what of it
// ends up being shown. Each test loads its own scene and reads the widgets back. Texts must reuse
// their storage and count their changes, and images must bound the fill and reject bad picture
// names. Buttons lay a picture or a tint for their state over the image, whose own picture stays
// as it was; the pointer calls move a button through those states.
class Widgets : public UiFixture {};

TEST_F(Widgets, ATextIsRewrittenInItsOwnStorage) {
  load_ok(object("Canvas", canvas(),
                 object("Timer",
                        "{\"type\": \"Text\", \"fields\": {\"text\": \"00:00\", \"fontSize\": 32, "
                        "\"alignment\": \"MiddleCenter\", \"color\": \"#ff8000\"}}")));
  Text& t = get<Text>("Canvas/Timer");
  EXPECT_EQ(t.font_size(), 32);
  EXPECT_EQ(t.alignment(), TextAnchor::middle_center);
  // The green part 80 is hexadecimal for 128, hence 128 / 255; a colour written without alpha is
  // opaque.
  EXPECT_EQ(t.color(), (Color{1, 128 / 255.0f, 0, 1}));
  // The long text comes first to force a heap buffer with room for all later ones. A short string
  // may live inside the string object, where an unchanged address would prove nothing.
  t.set_text("a text long enough to live on the heap, not in the string itself");
  const char* storage = t.text().data();
  uint64_t rev = t.revision();
  t.set_text("02:05");
  t.set_text("02:04");
  EXPECT_EQ(t.text().data(), storage) << "shorter texts reuse the storage";
  // The revision goes up once for each real change, so a reader can compare numbers instead of
  // texts.
  EXPECT_EQ(t.revision(), rev + 2);
  t.set_text("02:04");
  EXPECT_EQ(t.revision(), rev + 2) << "the same text is no change";
  // Writing through edit_text() bypasses set_text(), yet it must still count as one change.
  t.edit_text().assign("01:59");
  EXPECT_EQ(t.text(), "01:59");
  EXPECT_EQ(t.revision(), rev + 3);
}

TEST_F(Widgets, AnImagesFillFractionStaysWithinZeroAndOne) {
  load_ok(object("Bar", image("\"sprite\": \"garage/bar\", \"type\": \"Filled\", \"fillMethod\": \"Horizontal\", "
                              "\"fillAmount\": 0.24")));
  Image& bar = get<Image>("Bar");
  EXPECT_EQ(bar.sprite(), Sprite("garage/bar"));
  EXPECT_EQ(bar.image_type(), ImageType::filled);
  EXPECT_FLOAT_EQ(bar.fill_amount(), 0.24f);
  // NaN has a row of its own because it compares false with both bounds and could slip through a
  // plain range check. Here it reads back as 0, whereas a slider refuses it and keeps its value.
  const struct { float set, read; } cases[] = {{0.48f, 0.48f}, {1.2f, 1}, {-0.5f, 0}, {std::nanf(""), 0}, {1, 1}};
  for (auto c : cases) {
    bar.set_fill_amount(c.set);
    EXPECT_FLOAT_EQ(bar.fill_amount(), c.read) << c.set;
  }
}

TEST_F(Widgets, PictureNamesComeFromStringsOrNull) {
  // Uses load() rather than load_ok(), since the later cases expect problems and want to read
  // them.
  EXPECT_TRUE(load(object("A", image("\"sprite\": null"))).empty());
  EXPECT_TRUE(get<Image>("A").sprite().empty());
  auto problems = load(object("B", image("\"sprite\": 3")));
  // Must stop the test on a mismatch, because the next lines index the first problem.
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].field, "sprite");
  EXPECT_EQ(problems[0].message, "expected a picture name or null, got a whole number");
  // The doubled backslash leaves a JSON escape, so the name really contains a line break, which is
  // not printable.
  problems = load(object("C", image("\"sprite\": \"bad\\nname\"")));
  ASSERT_EQ(problems.size(), 1u);
  EXPECT_EQ(problems[0].message, "a picture name must be printable and at most 256 bytes");
}

TEST_F(Widgets, AButtonsStateShowsOnItsImageAndItsDisabledPictureCanBeRead) {
  load_ok(recorder_object() + ", " +
          object("Canvas", canvas(),
                 object("Wheel", rect_px(0, 0, 100, 100) + ", " + image("\"sprite\": \"steer/wheel\"") + ", " +
                                     button_saying("Wheel", "Recorder",
                                                   "\"transition\": \"SpriteSwap\", \"spriteState\": "
                                                   "{\"highlightedSprite\": \"steer/wheel_hi\", \"pressedSprite\": "
                                                   "\"steer/wheel_down\", \"disabledSprite\": \"steer/wheel_off\"}")) +
                     ", " +
                     object("Tinted", rect_px(200, 0, 300, 100) + ", " + image() + ", " +
                                          button_saying("Tinted", "Recorder", "\"interactable\": false"))));
  Button& wheel = get<Button>("Canvas/Wheel");
  Image& picture = get<Image>("Canvas/Wheel");
  EXPECT_EQ(wheel.sprite_state().disabled_sprite, Sprite("steer/wheel_off"));
  EXPECT_EQ(picture.active_sprite(), Sprite("steer/wheel")) << "the normal state shows the image's own picture";
  // Moving onto the wheel is enough to highlight it; each step then replaces the picture shown.
  ui->pointer_move({50, 50});
  EXPECT_EQ(picture.active_sprite(), Sprite("steer/wheel_hi"));
  ui->pointer_down({50, 50});
  EXPECT_EQ(picture.active_sprite(), Sprite("steer/wheel_down"));
  ui->pointer_up({50, 50});
  wheel.set_interactable(false);
  EXPECT_EQ(picture.active_sprite(), Sprite("steer/wheel_off"));
  EXPECT_EQ(picture.sprite(), Sprite("steer/wheel")) << "the image's own picture is left alone";
  wheel.set_interactable(true);
  // A screen marks a choice as not taken by showing that picture on the image itself.
  picture.set_sprite(wheel.sprite_state().disabled_sprite);
  // The pointer has to leave first: while the button is highlighted, its highlight picture would
  // hide the one just set on the image.
  ui->pointer_move({500, 500});
  EXPECT_EQ(picture.active_sprite(), Sprite("steer/wheel_off"));

  Image& tinted = get<Image>("Canvas/Tinted");
  // Tinted asks for no transition of its own and shows its state by colour. The image is white, so
  // multiplying by the tint gives the tint unchanged.
  EXPECT_EQ(tinted.draw_color(), wheel.colors().disabled_color) << "white times the disabled tint";
  get<Button>("Canvas/Tinted").set_interactable(true);
  EXPECT_EQ(tinted.draw_color(), Color::white());
}

TEST_F(Widgets, CheckingNamesHandlersLeftWithoutATarget) {
  // A null target does not stop the scene from loading. Only check_data() reports it, with the
  // index of the entry in the handler list.
  load_ok(object("B",
                 "{\"type\": \"Button\", \"fields\": {\"onClick\": [{\"target\": null, \"component\": "
                 "\"UiRecorder\", \"operation\": \"Ping\"}]}}") +
          ", " + object("S", "{\"type\": \"Slider\", \"fields\": {\"minValue\": 2, \"maxValue\": 1}}"));
  std::vector<std::string> problems;
  get<Button>("B").check_data(problems);
  get<Slider>("S").check_data(problems);
  EXPECT_EQ(problems,
            (std::vector<std::string>{"onClick[0]: no target", "minValue: must not be greater than maxValue"}));
  // With a minimum of 2 and a maximum of 1, the upper bound has the last word.
  EXPECT_FLOAT_EQ(get<Slider>("S").value(), 1) << "a range the wrong way round still bounds the value";
}

}  // namespace
}  // namespace nr::test
