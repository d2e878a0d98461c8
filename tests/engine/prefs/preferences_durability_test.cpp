// Durability of the preferences store: a process killed right after a frame keeps that frame's
// writes, a flush is durable without a frame end, and the file stays sound.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

#include "engine/prefs/preferences.h"
#include "temp_dir.h"

namespace nr {
namespace {

enum class Persist { frame_end, flush };

// Runs `body` in a child process that is killed with SIGKILL when it returns.
void run_and_kill(const std::function<void()>& body) {
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    body();
    raise(SIGKILL);
    _exit(3);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFSIGNALED(status)) << "status " << status;
  EXPECT_EQ(WTERMSIG(status), SIGKILL);
}

TEST(PreferencesDurability, WritesSurviveAProcessKilledOneFrameLater) {
  const struct {
    const char* name;
    Persist persist;
  } cases[] = {{"frame end", Persist::frame_end}, {"flush", Persist::flush}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    {
      auto p = Preferences::open(path);
      p->set_int("Level", 2);
      p->commit();
    }
    run_and_kill([&] {
      auto p = Preferences::open(path);
      // Frame 1: progress is written and the frame ends (or the purchase flushes).
      p->set_int("Cash", 100);
      p->set_int("Level", 3);
      p->set_float("SoundVolume", 0.25f);
      p->set_string("Name", "Corvane");
      p->delete_key("Missing");
      if (c.persist == Persist::frame_end)
        p->commit();
      else
        p->flush();
      // Frame 2: writes the crash may take with it.
      p->set_int("Cash", 200);
      p->set_int("Later", 1);
    });
    auto p = Preferences::open(path);
    EXPECT_TRUE(p->set_aside_path().empty());
    EXPECT_EQ(p->get_int("Level"), 3);
    EXPECT_EQ(p->get_float("SoundVolume"), 0.25f);
    EXPECT_EQ(p->get_string("Name"), "Corvane");
    int32_t cash = p->get_int("Cash");
    EXPECT_TRUE(cash == 100 || cash == 200) << cash;
    // The reopened store keeps working on the recovered file.
    p->set_int("Cash", 300);
    EXPECT_TRUE(p->commit());
    EXPECT_EQ(Preferences::open(path)->get_int("Cash"), 300);
  }
}

TEST(PreferencesDurability, ChangesAreCommittedOnlyWhenPending) {
  test::TempDir dir;
  auto p = Preferences::open(dir.file("prefs.sqlite3"));
  EXPECT_FALSE(p->has_pending());
  p->set_int("Steer", 1);
  EXPECT_TRUE(p->has_pending());
  EXPECT_TRUE(p->commit());
  EXPECT_FALSE(p->has_pending());
  EXPECT_TRUE(p->commit());  // a frame without writes
  EXPECT_TRUE(p->flush());
}

TEST(PreferencesDurability, ClosingTheStoreSavesTheLastFrame) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  Preferences::open(path)->set_int("Consent", 1);
  EXPECT_EQ(Preferences::open(path)->get_int("Consent"), 1);
}

}  // namespace
}  // namespace nr
