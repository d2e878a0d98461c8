// Input state: edges that hold for exactly one frame, touches over frames, the game's controls
// on their bindings, and a recorded log that replays the same states frame by frame.
#include "engine/input/input.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "engine/log/log.h"

namespace nr {
namespace {

// Bundles the three answers for one key so a single comparison checks all of them. The defaulted
// == compares member by member, and key_edges fills the members by position, so the order held,
// down, up must stay the same in both places.
struct KeyEdges {
  bool held, down, up;
  bool operator==(const KeyEdges&) const = default;
};
KeyEdges key_edges(const Input& in, std::string_view k) { return {in.key(k), in.key_down(k), in.key_up(k)}; }

// Feed calls only queue what happened; advance() turns the queue into the state of the next frame.
// Every check here therefore follows an advance(), except the first, which proves that a press
// alone changes nothing.
TEST(InputEdges, DownAndUpHoldForOneFrame) {
  Input in;
  in.press_key("Z");
  EXPECT_EQ(key_edges(in, "Z"), (KeyEdges{false, false, false}));  // not before the input step
  in.advance();
  EXPECT_EQ(key_edges(in, "Z"), (KeyEdges{true, true, false}));
  in.advance();
  EXPECT_EQ(key_edges(in, "Z"), (KeyEdges{true, false, false}));
  in.press_key("Z");  // key repeat while held: no new edge
  in.advance();
  EXPECT_EQ(key_edges(in, "Z"), (KeyEdges{true, false, false}));
  in.release_key("z");  // names of keys ignore case
  in.advance();
  EXPECT_EQ(key_edges(in, "Z"), (KeyEdges{false, false, true}));
  in.advance();
  EXPECT_EQ(key_edges(in, "Z"), (KeyEdges{false, false, false}));
  EXPECT_FALSE(in.key_down("X"));  // never fed
}

// A key and a button report a quick tap differently. The key is not held but has both edges in the
// one frame, while the button bound to it is held with its down edge in that frame and gives its
// up edge in the next.
TEST(InputEdges, TapBetweenFramesIsNotLost) {
  Input in;
  in.bind("Fire", Binding::key("Left Ctrl"));
  in.press_key("left ctrl");
  in.release_key("Left Ctrl");
  in.advance();
  EXPECT_EQ(key_edges(in, "Left Ctrl"), (KeyEdges{false, true, true}));
  EXPECT_TRUE(in.button("Fire"));
  EXPECT_TRUE(in.button_down("Fire"));
  in.advance();
  EXPECT_FALSE(in.button("Fire"));
  EXPECT_TRUE(in.button_up("Fire"));
  EXPECT_FALSE(in.button_down("Fire"));
}

TEST(InputEdges, PointerPadAndReleaseAll) {
  Input in;
  in.move_pointer(10, 20);
  in.press_pointer();
  in.press_pad_button("A");
  in.advance();
  EXPECT_TRUE(in.pointer_down());
  EXPECT_TRUE(in.pointer_held());
  EXPECT_TRUE(in.pad_button_down("a"));
  // The delta is the new position minus the last frame's: 15 - 10 = 5 and 18 - 20 = -2. A frame
  // without a move must bring it back to zero.
  in.move_pointer(15, 18);
  in.advance();
  EXPECT_FALSE(in.pointer_down());
  EXPECT_EQ(in.pointer_position(), (ScreenPoint{15, 18}));
  EXPECT_EQ(in.pointer_delta(), (ScreenPoint{5, -2}));
  in.advance();
  EXPECT_EQ(in.pointer_delta(), (ScreenPoint{0, 0}));

  // Focus lost with a press still queued: that press is released too.
  in.press_key("W");
  in.set_pad_axis("leftx", 0.8f);
  // The pointer and pad button A have been held since the first frame, so they give up edges now.
  // W was never seen held, so it shows both edges at once like a tap, and the axis value set just
  // before is wiped before any frame can read it.
  in.release_all();
  in.advance();
  EXPECT_FALSE(in.key("W"));
  EXPECT_TRUE(in.key_down("W"));
  EXPECT_TRUE(in.key_up("W"));
  EXPECT_TRUE(in.pointer_up());
  EXPECT_TRUE(in.pad_button_up("a"));
  EXPECT_EQ(in.pad_axis("leftx"), 0.0f);
}

TEST(InputTouches, PhasesOverFrames) {
  using P = Input::TouchPhase;
  Input in;
  // Reads the current frame at each call, as it captures the input by reference. P(-1) stands for
  // an id that is not listed, so a lost touch fails the comparison instead of dereferencing the
  // null that touch() returns.
  auto phase = [&](int id) { return in.touch(id) ? in.touch(id)->phase : P(-1); };

  in.touch_begin(1, 100, 200);
  in.advance();
  EXPECT_EQ(phase(1), P::began);
  in.advance();
  EXPECT_EQ(phase(1), P::stationary);
  in.touch_move(1, 110, 200);
  in.advance();
  EXPECT_EQ(phase(1), P::moved);
  EXPECT_EQ(in.touch(1)->position, (ScreenPoint{110, 200}));
  // The end carries its own position, which replaces the last moved one. An ended touch stays
  // listed for one frame so a game can see where it ended, and is gone after the next advance.
  in.touch_end(1, 112, 201);
  in.advance();
  EXPECT_EQ(phase(1), P::ended);
  EXPECT_EQ(in.touch(1)->position, (ScreenPoint{112, 201}));
  in.advance();
  EXPECT_EQ(in.touch(1), nullptr);
  EXPECT_TRUE(in.touches().empty());

  // A tap quicker than a frame: began in one frame, ended in the next.
  in.touch_begin(2, 5, 5);
  // Begin and end are queued before the same advance, so the end has to wait a frame; otherwise
  // the game would never see this touch begin. Touch 3 stays down and shows that the wait belongs
  // to touch 2 alone.
  in.touch_end(2, 6, 6);
  in.touch_begin(3, 50, 50);
  in.advance();
  ASSERT_EQ(in.touches().size(), 2u);
  EXPECT_EQ(phase(2), P::began);
  EXPECT_EQ(phase(3), P::began);
  in.touch_cancel(3);
  in.advance();
  EXPECT_EQ(phase(2), P::ended);
  EXPECT_EQ(phase(3), P::canceled);
  in.advance();
  EXPECT_TRUE(in.touches().empty());
}

// One row: feed runs on a fresh input with the default bindings, then the named control must show
// this axis value and button state after one frame.
struct BindingCase {
  const char* name;
  std::function<void(Input&)> feed;
  const char* control;
  float axis;
  bool button;
};

TEST(InputControls, DefaultBindingsTable) {
  // Stick and trigger values are rescaled past a dead zone of 0.15: 0.66 gives (0.66 - 0.15) /
  // 0.85 = 0.6, and 0.3 gives about 0.18. Values from set_control skip this, so 0.3 stays 0.3.
  // When sources disagree the stronger one wins instead of being summed: -0.9 on screen against a
  // stick at 0.5 stays -0.9. The button is not read off the combined axis alone, as Left with
  // Right gives axis 0 but a held button.
  const BindingCase cases[] = {
      {"nothing", [](Input&) {}, "Steer", 0, false},
      {"left arrow", [](Input& i) { i.press_key("Left"); }, "Steer", -1, true},
      {"left and right cancel", [](Input& i) { i.press_key("Left"); i.press_key("Right"); }, "Steer", 0, true},
      {"left and A do not add past -1", [](Input& i) { i.press_key("Left"); i.press_key("A"); }, "Steer", -1, true},
      {"stick inside dead zone", [](Input& i) { i.set_pad_axis("leftx", 0.1f); }, "Steer", 0, false},
      {"stick past dead zone", [](Input& i) { i.set_pad_axis("LeftX", -0.66f); }, "Steer", -0.6f, true},
      {"stick weaker than key", [](Input& i) { i.set_pad_axis("leftx", 0.4f); i.press_key("A"); }, "Steer", -1, true},
      {"stick down is back", [](Input& i) { i.set_pad_axis("lefty", 1); }, "MoveY", -1, true},
      {"W forward", [](Input& i) { i.press_key("W"); }, "MoveY", 1, true},
      {"trigger throttle", [](Input& i) { i.set_pad_axis("righttrigger", 0.66f); }, "Throttle", 0.6f, true},
      {"light trigger", [](Input& i) { i.set_pad_axis("righttrigger", 0.3f); }, "Fire", 0.3f / 0.85f - 0.15f / 0.85f, false},
      {"mouse fires", [](Input& i) { i.press_pointer(); }, "Fire", 1, true},
      {"space brakes by hand", [](Input& i) { i.press_key("space"); }, "HandBrake", 1, true},
      {"space jumps too", [](Input& i) { i.press_key("Space"); }, "Jump", 1, true},
      {"pad b crouches", [](Input& i) { i.press_pad_button("b"); }, "Crouch", 1, true},
      {"on-screen wheel", [](Input& i) { i.set_control("Steer", 0.3f); }, "Steer", 0.3f, false},
      {"on-screen wheel stronger than stick", [](Input& i) { i.set_control("Steer", -0.9f); i.set_pad_axis("leftx", 0.5f); }, "Steer", -0.9f, true},
      {"on-screen button", [](Input& i) { i.set_control("Reload", 1); }, "Reload", 1, true},
      {"tilt from the accelerometer", [](Input& i) { i.set_control("Tilt", -0.3f); }, "Tilt", -0.3f, false},
      {"a stick stands in for tilt", [](Input& i) { i.set_pad_axis("leftx", 1); }, "Tilt", 1, true},
      {"R resets a stuck car", [](Input& i) { i.press_key("R"); }, "Reset", 1, true},
      {"pad back resets too", [](Input& i) { i.press_pad_button("back"); }, "Reset", 1, true},
      {"Q turns left on foot", [](Input& i) { i.press_key("Q"); }, "LookX", -1, true},
      {"E turns right on foot", [](Input& i) { i.press_key("E"); }, "LookX", 1, true},
      {"script value clamped", [](Input& i) { i.set_control("Throttle", 5); }, "Throttle", 1, true},
      {"NaN reads 0", [](Input& i) { i.set_control("Throttle", std::nanf("")); }, "Throttle", 0, false},
      {"NaN axis reads 0", [](Input& i) { i.set_pad_axis("leftx", std::numeric_limits<float>::infinity()); }, "Steer", 0, false},
      {"unknown control", [](Input& i) { i.press_key("Up"); }, "Nitro", 0, false},
      {"control names are exact", [](Input& i) { i.press_key("Up"); }, "throttle", 0, false},
  };
  log::LogCapture quiet;
  for (const BindingCase& c : cases) {
    // A new input for each row keeps keys and axes of one row out of the next. It also makes this
    // the first frame, so a held button must show its down edge too, which is why both are
    // compared with the same expected value.
    Input in;
    in.bind_defaults();
    c.feed(in);
    in.advance();
    // The tolerance covers float rounding in the dead zone arithmetic, such as 0.66 coming out
    // near 0.6.
    EXPECT_NEAR(in.axis(c.control), c.axis, 1e-5f) << c.name;
    EXPECT_EQ(in.button(c.control), c.button) << c.name;
    EXPECT_EQ(in.button_down(c.control), c.button) << c.name;
  }
}

// Edges belong to the control as a whole, not to its sources: it goes down when the first source
// presses and up when the last one lets go.
TEST(InputControls, ButtonEdgesFromSeveralSources) {
  Input in;
  in.bind_defaults();
  // The id is looked up once and used for the rest of the test, even after the bindings of Fire
  // are removed.
  Input::ControlId fire = in.control("Fire");
  in.press_pointer();
  in.advance();
  EXPECT_TRUE(in.button_down(fire));
  in.set_pad_axis("righttrigger", 1);  // a second source while held: no second press
  in.advance();
  EXPECT_TRUE(in.button(fire));
  EXPECT_FALSE(in.button_down(fire));
  in.release_pointer();
  in.advance();
  EXPECT_TRUE(in.button(fire));  // the trigger still holds it
  EXPECT_FALSE(in.button_up(fire));
  in.set_pad_axis("righttrigger", 0);
  in.advance();
  EXPECT_TRUE(in.button_up(fire));

  // An on-screen button pressed and let go between two frames still counts once.
  in.set_control("Fire", 1);
  // Pointer and trigger are both released by now, so this is a fresh press. Setting 0 before the
  // advance must not erase the 1: the down edge shows in this frame and the up edge in the next.
  in.set_control("Fire", 0);
  in.advance();
  EXPECT_TRUE(in.button_down(fire));
  in.advance();
  EXPECT_TRUE(in.button_up(fire));

  // Removing the bindings of one control leaves the others alone: the pointer no longer reaches
  // Fire, while Steer keeps its five.
  in.unbind("Fire");
  in.press_pointer();
  in.advance();
  EXPECT_FALSE(in.button(fire));
  EXPECT_TRUE(in.bindings("Fire").empty());
  EXPECT_EQ(in.bindings("Steer").size(), 5u);
}

// Everything a frame shows, as one line, for comparing a play-through with its replay.
std::string snapshot(const Input& in) {
  std::string s;
  // The replay check can only catch differences in what is read here, so a new kind of input state
  // has to be added to this line. The fmt library prints floats in their shortest exact form, so
  // even a tiny difference changes the text.
  for (const char* k : {"W", "A", "Space", "Left Shift", "Z", "R"})
    s += fmt::format("{}:{}{}{} ", k, in.key(k), in.key_down(k), in.key_up(k));
  s += fmt::format("ptr {} {} {}{}{} d {} {} ", in.pointer_position().x, in.pointer_position().y, in.pointer_held(),
                   in.pointer_down(), in.pointer_up(), in.pointer_delta().x, in.pointer_delta().y);
  for (const Input::Touch& t : in.touches()) s += fmt::format("t{} {} {} {} ", t.id, t.position.x, t.position.y, int(t.phase));
  s += fmt::format("pad {} {}{} ", in.pad_axis("leftx"), in.pad_button("a"), in.pad_button_down("a"));
  for (const char* c : {"Throttle", "Steer", "MoveY", "Jump", "Run", "Fire", "Reload", "Camera"})
    s += fmt::format("{}={} {}{}{} ", c, in.axis(c), in.button(c), in.button_down(c), in.button_up(c));
  return s;
}

// A play-through: what the device and the on-screen controls feed before each frame.
void feed_frame(Input& in, int f) {
  // Frames without a case, such as 1 and 10, feed nothing, which lets edges die out and shows that
  // held state carries over.
  switch (f) {
    case 0: in.press_key("Left Shift"); in.move_pointer(100, 100); in.touch_begin(7, 300, 400); break;
    case 2: in.press_key("W"); break;
    case 3: in.press_key("Space"); in.release_key("Space"); break;  // a tap
    case 4: in.set_pad_axis("leftx", -0.7f); in.move_pointer(100.25f, 99.5f); break;
    case 5: in.press_pointer(); in.touch_move(7, 310.5f, 401); break;
    case 6: in.set_control("Steer", 0.1f); in.press_pad_button("a"); break;
    // Touch 8 begins and ends within this frame, so its end shows up one frame later, and the
    // replay has to reproduce that delay as well.
    case 7: in.release_pointer(); in.touch_end(7, 311, 402); in.touch_begin(8, 1, 2); in.touch_end(8, 1, 2); break;
    case 8: in.set_control("Reload", 1); break;
    case 9: in.set_control("Reload", 0); in.press_key("Z"); in.release_key("W"); break;
    case 11: in.release_all(); break;
    // This value has more digits than a short decimal form would keep, so it tests that the text
    // form of the log loses nothing.
    case 12: in.press_key("R"); in.set_pad_axis("leftx", 0.123456789f); break;
    // Left Shift was already let go by the release_all of frame 11, so this also feeds a release
    // for a key that is not held.
    case 14: in.release_key("R"); in.release_key("Left Shift"); break;
    default: break;
  }
}

TEST(InputReplay, RecordThenReplayGivesTheSameStates) {
  constexpr int kFrames = 18;
  constexpr int kRecordFrom = 1;  // Left Shift, the pointer and touch 7 are held when it begins
  Input live;
  live.bind_defaults();
  std::vector<std::string> seen;
  for (int f = 0; f < kFrames; ++f) {
    // Recording starts after frame 0 has been advanced and before frame 1 is fed. What frame 0
    // left held is not an event of any recorded frame, so the log has to carry it as start lines.
    if (f == kRecordFrom) live.start_recording();
    feed_frame(live, f);
    live.advance();
    // The first entry is live frame 1, which is the first frame of the replay; seen[f] therefore
    // matches the replay's frame f, and there are 17 of them.
    if (f >= kRecordFrom) seen.push_back(snapshot(live));
  }
  InputLog log = live.stop_recording();
  EXPECT_FALSE(live.recording());

  // Through the text form and back.
  std::string error;
  std::optional<InputLog> loaded = InputLog::parse(log.save(), &error);
  ASSERT_TRUE(loaded) << error;
  EXPECT_EQ(*loaded, log);
  EXPECT_NE(log.save().find("start key_down Left Shift\n"), std::string::npos) << log.save();

  // A fresh input, and one with its own keys held and frames counted: both replay the same.
  for (int variant = 0; variant < 2; ++variant) {
    Input replay;
    replay.bind_defaults();
    if (variant == 1) {
      // Both leftovers clash with the recording: A is never pressed there, and touch 7 is held at
      // another position. play() must clear them and count frames from its own start, not from the
      // five already run.
      replay.press_key("A");
      replay.touch_begin(7, 0, 0);
      for (int i = 0; i < 5; ++i) replay.advance();
    }
    replay.play(*loaded);
    EXPECT_TRUE(replay.playing());
    log::LogCapture quiet;
    for (size_t f = 0; f < seen.size(); ++f) {
      // The recorded run presses Z only in frame 9, so a live press that got through would show up
      // in the first snapshot compared.
      replay.press_key("Z");  // live input is ignored while the log plays
      replay.advance();
      ASSERT_EQ(snapshot(replay), seen[f]) << "variant " << variant << ", frame " << f;
      // Once the log has run out live input counts again, and the next press of Z would spoil the
      // comparison. The check after the loop makes sure the log did end.
      if (!replay.playing()) break;
    }
    EXPECT_FALSE(replay.playing());
  }
}

TEST(InputReplay, SaveAndLoadFile) {
  Input in;
  in.start_recording();
  in.press_key("Left Shift");
  in.set_control("Steer", 0.1f);
  in.advance();
  InputLog log = in.stop_recording();
  std::string path = ::testing::TempDir() + "input_log_test.txt";
  std::string error;
  ASSERT_TRUE(log.save_file(path, &error)) << error;
  std::optional<InputLog> back = InputLog::load_file(path, &error);
  ASSERT_TRUE(back) << error;
  EXPECT_EQ(*back, log);
  // Nothing was held when recording began, so there are no start lines, just the key press and
  // then the control value, in the order they were fed.
  ASSERT_EQ(back->events.size(), 2u);
  EXPECT_EQ(back->events[1].x, 0.1f);  // floats read back exactly
  EXPECT_FALSE(InputLog::load_file(path + ".missing", &error));
  EXPECT_NE(error.find("cannot read"), std::string::npos);
}

TEST(InputLog, BadLinesAreErrorsNamingTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"0 key_down Z\nx key_up Z\n", "line 2: 'x' is not a frame number"},
      {"3 key_down Z\n2 key_up Z\n", "line 2: frame 2 comes after frame 3"},
      {"0 key_down Z\nstart key_down Q\n", "line 2: a start line after the first frame"},
      {"# header\n0 jump\n", "line 2: unknown event 'jump'"},
      {"0 key_down\n", "line 1: key_down needs a name"},
      {"0 pointer_move 1\n", "line 1: '' is not a number for pointer_move"},
      {"0 pointer_move 1 nan\n", "line 1: pointer_move needs finite numbers"},
      {"0 pointer_down now\n", "line 1: unexpected 'now' after pointer_down"},
      {"0 touch_begin 1.5 2 3\n", "line 1: '1.5' is not a number for touch_begin"},
      {"-4 key_down Z\n", "line 1: '-4' is not a frame number"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputLog::parse(c.text, &error)) << c.text;
    // The table leaves out the prefix that each message shares, so it is added here.
    EXPECT_EQ(error, std::string("input log ") + c.error) << c.text;
  }
  // Names keep their blanks; CRLF line ends and comments are fine.
  std::string error;
  // The header and the blank line yield no events. The carriage return must be cut off, or the
  // first name would end in it. A control line puts its value before the name, so the name can run
  // to the end of the line, blanks included.
  auto ok = InputLog::parse("# made by hand\r\n\r\nstart key_down Left Shift\r\n2 control -0.25 Steer\r\n", &error);
  ASSERT_TRUE(ok) << error;
  ASSERT_EQ(ok->events.size(), 2u);
  EXPECT_EQ(ok->events[0].name, "Left Shift");
  EXPECT_EQ(ok->events[0].frame, InputEvent::kStart);
  EXPECT_EQ(ok->events[1].x, -0.25f);
}

TEST(InputFeed, BadNamesAndValuesAreDropped) {
  log::LogCapture capture;
  Input in;
  in.press_key("");
  // A log holds one event per line, so a name with a line break in it could not be written and
  // read back.
  in.press_key("Z\nW");
  // One bad coordinate drops the whole move: the valid y of 1 is not taken, and the position stays
  // at 0, 0.
  in.move_pointer(std::nanf(""), 1);
  in.advance();
  EXPECT_FALSE(in.key("Z\nW"));
  EXPECT_EQ(in.pointer_position(), (ScreenPoint{0, 0}));
  // Three bad feeds, at least one log line for each, so none of them is dropped silently.
  EXPECT_GE(capture.count("input:"), 3);
}

}  // namespace
}  // namespace nr
