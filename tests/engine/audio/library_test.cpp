// Clips by name: read once, problems logged once, names that are not plain never reach the disk.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "audio_fixture.h"
#include "engine/audio/audio_library.h"
#include "engine/audio/wav_codec.h"
#include "engine/log/log.h"

namespace nr::test {
namespace {

// Looks clips up by name in a temporary folder and checks what is cached, what is refused and how
// often a problem is logged. The fixture writes one good file, one damaged file and one just
// outside the clip folder, and gets a new folder for each test. The last test needs no files: it
// checks which sample data a clip can be made from.
class Library : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    std::filesystem::create_directories(dir.path + "/audio");
    write_wav(dir.path + "/audio/beep.wav", {0.5f, -0.5f, 0.25f}, 1, 22050);
    write_wav(dir.path + "/secret.wav", {0.1f}, 1, 22050);  // outside the clip folder
    // The text begins with the real RIFF letters, so checking those alone would not reject it.
    std::ofstream(dir.path + "/audio/broken.wav") << "RIFF, but not really";
  }
  TempDir dir;
};

TEST_F(Library, ReadsAClipOnceByName) {
  AudioLibrary lib(dir.path + "/audio");
  auto a = lib.get("beep");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->name(), "beep");
  EXPECT_EQ(a->frames(), 3u);
  EXPECT_EQ(a->sample_rate(), 22050);
  EXPECT_NEAR(a->length(), 3 / 22050.0, 1e-12);
  // With the file gone, the second lookup can only succeed from memory.
  std::filesystem::remove(dir.path + "/audio/beep.wav");
  EXPECT_EQ(lib.get("beep"), a) << "the same clip, not read again";
}

TEST_F(Library, MissingDamagedAndUnsafeNamesReadAsNullAndAreLoggedOnce) {
  AudioLibrary lib(dir.path + "/audio");
  struct Case {
    std::string name;
    const char* problem;
  };
  // The secret file and beep.wav both exist, so their names must be refused by form and not for
  // lack of a file.
  const Case cases[] = {{"nope", "no file"},
                        {"broken", "broken.wav: not a RIFF/WAVE file"},
                        {"../secret", "is not valid"},
                        {"a/b", "is not valid"},
                        {"beep.wav", "is not valid"},
                        {"", "is not valid"},
                        {std::string(65, 'x'), "is not valid"}};
  for (const Case& c : cases) {
    // A new capture for each case counts only that name's two lookups, the second of which must
    // add no line.
    log::LogCapture logs;
    EXPECT_FALSE(lib.get(c.name)) << c.name;
    EXPECT_FALSE(lib.get(c.name)) << c.name;
    EXPECT_EQ(logs.lines().size(), 1u) << c.name << " is logged once:\n" << logs.joined();
    EXPECT_NE(lib.error(c.name).find(c.problem), std::string::npos) << c.name << ": " << lib.error(c.name);
  }
  EXPECT_TRUE(lib.get("beep")) << "a good clip next to them reads";
}

TEST_F(Library, PreloadReadsEveryGoodFileAndCodeMadeClipsJoin) {
  AudioLibrary lib(dir.path + "/audio");
  log::LogCapture logs;
  // Only beep counts: broken is logged and skipped, and the secret file lies outside the folder.
  EXPECT_EQ(lib.preload_all(), 1u);
  EXPECT_TRUE(logs.contains("broken.wav"));
  EXPECT_TRUE(lib.add(AudioClip::make("made", 1, 44100, {0.1f})));
  EXPECT_FALSE(lib.add(AudioClip::make("beep", 1, 44100, {0.1f}))) << "a name that is taken stays";
  EXPECT_EQ(lib.get("made")->sample_rate(), 44100);
  // The rate tells the file's clip, at 22050, from the refused one at 44100.
  EXPECT_EQ(lib.get("beep")->sample_rate(), 22050);
}

TEST(Clip, RefusesWhatTheMixerCannotPlay) {
  std::string error;
  EXPECT_FALSE(AudioClip::make("x", 3, 44100, {0, 0, 0}, &error));
  EXPECT_NE(error.find("1 or 2 channels"), std::string::npos);
  EXPECT_FALSE(AudioClip::make("x", 1, 10, {0}, &error));
  EXPECT_FALSE(AudioClip::make("x", 1, 44100, {}, &error));
  // Three samples in two channels would make one and a half frames.
  EXPECT_FALSE(AudioClip::make("x", 2, 44100, {0, 0, 0}, &error));
  EXPECT_NE(error.find("whole frames"), std::string::npos);
  EXPECT_FALSE(AudioClip::make("x", 1, 44100, {0, std::nanf("")}, &error));
}

}  // namespace
}  // namespace nr::test
