// Platform services: the bridge records every call the game's share makes and copies the shared
// text to the clipboard; only web and store links pass, and they reach the opener as one argument.
#include "engine/platform/platform.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/log/log.h"

namespace nr {
namespace {

// The share exactly as the game's monetization component makes it.
void share_like_the_game(AndroidBridge& android, const std::string& title, const std::string& text) {
  const char* intent_class = "android.content.Intent";
  AndroidObject intent = android.create(intent_class);
  // The constants are read through the bridge instead of being written out, so each read takes an
  // entry in the record too.
  android.call(intent, "setAction", {android.get_static(intent_class, "ACTION_SEND")});
  android.call(intent, "setType", {"text/plain"});
  android.call(intent, "putExtra", {android.get_static(intent_class, "EXTRA_SUBJECT"), title});
  android.call(intent, "putExtra", {android.get_static(intent_class, "EXTRA_TEXT"), text});
  AndroidObject activity = android.current_activity();
  AndroidValue chooser = android.call(intent_class, "createChooser", {intent, "Share Via"});
  // The activity is handed the chooser and not the intent, yet the tests expect the intent's text
  // on the clipboard.
  android.call(activity, "startActivity", {chooser});
}

// Turns the record into text in call order, so a failed comparison prints readable calls.
std::vector<std::string> described(const AndroidBridge& android) {
  std::vector<std::string> out;
  for (const AndroidCall& c : android.calls()) out.push_back(c.describe());
  return out;
}

TEST(PlatformAndroid, ShareIsRecordedAndCopiedToTheClipboard) {
  Platform platform;
  std::vector<std::string> hooked;
  // The hook gets a view, so the text is copied into a string that stays valid after the call.
  platform.set_clipboard_hook([&](std::string_view t) { hooked.emplace_back(t); });
  const std::string text = "https://play.example/store/apps/details?id=com.nightrun.game&hl=en\nRace the night";
  share_like_the_game(platform.android(), "Nightrun", text);

  // Objects are numbered as they first appear: the intent is #1, the activity #2, the chooser #3.
  // Constants take no number, and a call that returns nothing has no arrow. The line break in the
  // text is written as an escape here, while the clipboard gets the real character.
  const std::vector<std::string> expected = {
      "new android.content.Intent() -> #1",
      "android.content.Intent.ACTION_SEND -> \"android.intent.action.SEND\"",
      "android.content.Intent#1.setAction(\"android.intent.action.SEND\") -> #1",
      "android.content.Intent#1.setType(\"text/plain\") -> #1",
      "android.content.Intent.EXTRA_SUBJECT -> \"android.intent.extra.SUBJECT\"",
      "android.content.Intent#1.putExtra(\"android.intent.extra.SUBJECT\", \"Nightrun\") -> #1",
      "android.content.Intent.EXTRA_TEXT -> \"android.intent.extra.TEXT\"",
      "android.content.Intent#1.putExtra(\"android.intent.extra.TEXT\", "
      "\"https://play.example/store/apps/details?id=com.nightrun.game&hl=en\\nRace the night\") -> #1",
      "org.libsdl.app.SDLActivity.getContext() -> #2",
      "android.content.Intent.createChooser(#1, \"Share Via\") -> #3",
      "org.libsdl.app.SDLActivity#2.startActivity(#3)",
  };
  EXPECT_EQ(described(platform.android()), expected);
  EXPECT_EQ(hooked, std::vector<std::string>{text});
  EXPECT_EQ(platform.clipboard_texts(), std::vector<std::string>{text});

  // The calls keep their arguments as values, not only as text.
  const AndroidCall& put_text = platform.android().calls()[7];
  EXPECT_EQ(put_text.kind, AndroidCall::Kind::call);
  EXPECT_EQ(put_text.method, "putExtra");
  ASSERT_EQ(put_text.args.size(), 2u);
  EXPECT_EQ(put_text.args[1], AndroidValue(text));
}

TEST(PlatformAndroid, WithoutAHookTheTextIsKept) {
  Platform platform;
  share_like_the_game(platform.android(), "T", "the text");
  share_like_the_game(platform.android(), "T", "again");
  // The second share adds to the list and does not replace the first text.
  EXPECT_EQ(platform.clipboard_texts(), (std::vector<std::string>{"the text", "again"}));
}

TEST(PlatformAndroid, WhatIsNotSharedAndUnknownCalls) {
  log::LogCapture capture;
  Platform platform;
  AndroidBridge& android = platform.android();
  AndroidObject activity = android.current_activity();
  EXPECT_EQ(android.current_activity(), activity);  // one activity

  // A send intent without text, and one that is not plain text, copy nothing.
  AndroidObject no_text = android.create("android.content.Intent", {"android.intent.action.SEND"});
  android.call(no_text, "setType", {"text/plain"});
  android.call(activity, "startActivity", {no_text});
  AndroidObject image = android.create("android.content.Intent");
  android.call(image, "setAction", {"android.intent.action.SEND"});
  android.call(image, "setType", {"image/png"});
  android.call(image, "putExtra", {"android.intent.extra.TEXT", "x"});
  android.call(activity, "startActivity", {image});
  EXPECT_TRUE(platform.clipboard_texts().empty());
  // The extra was stored, so the empty clipboard above is due to the image type and not to a lost
  // text.
  EXPECT_EQ(android.call(image, "getStringExtra", {"android.intent.extra.TEXT"}), AndroidValue("x"));
  EXPECT_EQ(android.call(image, "getType"), AndroidValue("image/png"));

  // Other classes are recorded, warned about once, and return null.
  EXPECT_TRUE(android.call("android.os.Vibrator", "vibrate", {"100"}).is_null());
  EXPECT_TRUE(android.get_static("android.os.Build", "MODEL").is_null());
  android.call("android.os.Vibrator", "vibrate", {"100"});
  // The second vibrate is recorded again but not warned about again.
  EXPECT_EQ(capture.count("android.os.Vibrator.vibrate has no desktop stand-in"), 1);
  EXPECT_EQ(android.calls().back().describe(), "android.os.Vibrator.vibrate(\"100\")");

  // No object with this number was made, so the record shows a question mark for its class.
  EXPECT_TRUE(android.call(AndroidObject{99}, "toString").is_null());
  EXPECT_EQ(android.calls().back().describe(), "?#99.toString()");
  EXPECT_TRUE(capture.contains("toString called on an object the bridge never made"));
}

TEST(PlatformLinks, OnlyWebAndStoreLinksPass) {
  struct Case {
    const char* url;
    bool allowed;
  };
  // A link passes with an http, https or market scheme in either case, followed by two slashes and
  // a host. Blanks and line breaks are refused anywhere. A leading dash is refused as well; a
  // program given it as an argument could take it for an option.
  const Case cases[] = {
      {"https://play.example/store/apps/details?id=com.nightrun.game&hl=en", true},
      {"http://studio.example/", true},
      {"HTTPS://studio.example", true},
      {"market://details?id=com.nightrun.game", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"intent://scan/#Intent;scheme=zxing;end", false},
      {"mailto:someone@example.com", false},
      {"-help", false},
      {"https:", false},
      {"https://", false},
      {"https:///path", false},
      {"https:example.com", false},
      {"https://example.com/a b", false},
      {"https://example.com/\nrm", false},
      {"", false},
      {"studio.example/page", false},
  };
  log::LogCapture quiet;
  for (const Case& c : cases) {
    // A new platform for each case keeps the list of opened links at one entry or none.
    Platform platform;
    EXPECT_EQ(platform.open_link(c.url), c.allowed) << c.url;
    EXPECT_EQ(platform.opened_links().size(), c.allowed ? 1u : 0u) << c.url;
  }
  // Each character here is allowed, so the 5020 characters of length alone make it fail.
  EXPECT_FALSE(Platform::link_allowed("https://example.com/" + std::string(5000, 'a')));
}

// A stand-in opener: writes how many arguments it got and the first one.
std::string write_opener_script(const std::string& dir) {
  std::string path = dir + "/record-opener.sh";
  std::ofstream f(path);
  // The script writes no line break after the link, so the file must equal the count, one line
  // break and the link exactly.
  f << "#!/bin/sh\nprintf '%s\\n%s' \"$#\" \"$1\" > \"" << dir << "/opened.txt\"\n";
  // Closed before use, because buffered text would otherwise be missing, and Linux refuses to run
  // a file that is still open for writing.
  f.close();
  chmod(path.c_str(), 0755);
  return path;
}

// A missing file reads as an empty string, so a check on it fails as a plain mismatch.
std::string read_file(const std::string& path) {
  std::ifstream f(path);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

bool exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

TEST(PlatformLinks, OpenerGetsTheLinkAsOneArgumentOnlyWhenAllowed) {
  std::string dir = ::testing::TempDir() + "platform_links";
  mkdir(dir.c_str(), 0755);
  // The directory may remain from an earlier run, and an old file in it would fail the checks that
  // these files do not exist.
  std::remove((dir + "/opened.txt").c_str());
  std::remove((dir + "/pwned").c_str());
  std::string opener = write_opener_script(dir);
  // Characters a shell would act on, all legal in a link.
  std::string url = "https://example.com/a?x=1&y=$(touch${IFS}" + dir + "/pwned)&z=`id`;'q'|w";

  Platform platform(PlatformSettings{.link_opener = opener});
  EXPECT_TRUE(platform.open_link(url));  // off by default: recorded, not opened
  // Waiting comes before the check, since an opener still running could write its file afterwards.
  platform.wait_for_openers();
  EXPECT_FALSE(exists(dir + "/opened.txt"));
  EXPECT_EQ(platform.opened_links(), std::vector<std::string>{url});

  platform.set_open_links(true);
  EXPECT_TRUE(platform.open_link(url));
  platform.wait_for_openers();
  EXPECT_EQ(read_file(dir + "/opened.txt"), "1\n" + url);
  EXPECT_FALSE(exists(dir + "/pwned"));

  log::LogCapture capture;
  platform.set_link_opener(dir + "/no-such-opener");
  // The link itself is allowed; the result is false because the opener cannot be started.
  EXPECT_FALSE(platform.open_link("https://example.com/"));
  EXPECT_TRUE(capture.contains("could not start"));
}

TEST(PlatformLinks, DeviceHookOpensInsteadOfTheOpener) {
  // The opener path does not exist, so a successful open shows that the hook was used in its
  // place.
  Platform platform(PlatformSettings{.open_links = true, .link_opener = "/nonexistent/opener"});
  std::vector<std::string> hooked;
  platform.set_link_hook([&](std::string_view u) {
    hooked.emplace_back(u);
    return true;
  });
  EXPECT_TRUE(platform.open_link("market://details?id=com.nightrun.game"));
  EXPECT_FALSE(platform.open_link("file:///x"));
  // The refused link is missing here, so links are checked before the hook is called.
  EXPECT_EQ(hooked, std::vector<std::string>{"market://details?id=com.nightrun.game"});
}

TEST(PlatformServices, QuitPackageIdentifierAndKeys) {
  log::LogCapture capture;
  Platform platform;
  EXPECT_FALSE(platform.quit_requested());
  // Quitting only raises a flag that can be read back; the process and the platform carry on.
  platform.quit();
  EXPECT_TRUE(platform.quit_requested());

  EXPECT_EQ(platform.package_id(), "com.nightrun.game");
  struct Case {
    const char* id;
    bool valid;
  };
  // A valid identifier has at least two parts joined by dots, each starting with a letter, so
  // com.2game fails. In a link ending in id=, an & would begin another parameter.
  const Case ids[] = {
      {"com.studio.game2", true}, {"Com.Studio_X.g", true}, {"game", false},      {"com..game", false},
      {".com.game", false},       {"com.game.", false},     {"com.2game", false}, {"com.game&hl=de", false},
      {"com.game/evil", false},   {"", false},
  };
  for (const Case& c : ids) EXPECT_EQ(Platform::valid_package_id(c.id), c.valid) << c.id;
  EXPECT_FALSE(platform.set_package_id("com.game&x=1"));
  // A refused identifier leaves the current one in place.
  EXPECT_EQ(platform.package_id(), "com.nightrun.game");
  EXPECT_TRUE(platform.set_package_id("com.studio.game2"));
  EXPECT_EQ(platform.package_id(), "com.studio.game2");
  // A bad identifier in the settings falls back to the default and does not stop construction.
  EXPECT_EQ(Platform(PlatformSettings{.package_id = "bad id"}).package_id(), "com.nightrun.game");

  EXPECT_FALSE(platform.key_down("Z"));  // nothing wired
  // Keys are asked for through this function; until one is set, they read as up.
  platform.set_key_source([](std::string_view k) { return k == "Z"; });
  EXPECT_TRUE(platform.key_down("Z"));
  EXPECT_FALSE(platform.key_down("X"));
}

TEST(PlatformServices, DumpShowsWhatHappened) {
  Platform platform;
  // Opening is off by default, but the link is still recorded and so appears in the dump.
  platform.open_link("https://studio.example/");
  platform.copy_to_clipboard("hello");
  platform.android().call("android.os.Vibrator", "vibrate");
  platform.quit();
  std::string error;
  // The raw string needs its j delimiter: the text holds a closing parenthesis followed by a
  // quote, after vibrate, which would end a plain raw string early.
  auto expected = JsonValue::parse(R"j({"links": ["https://studio.example/"], "quit": true,
      "package_id": "com.nightrun.game", "clipboard": ["hello"],
      "android_calls": ["android.os.Vibrator.vibrate()"]})j", &error);
  // Must stop the test here, because the next line reads through the parsed value.
  ASSERT_TRUE(expected) << error;
  EXPECT_EQ(platform.to_json(), *expected) << platform.to_json().dump(2);
}

}  // namespace
}  // namespace nr
