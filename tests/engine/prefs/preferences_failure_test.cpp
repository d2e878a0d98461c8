// Failures of the preferences store's file: damaged files are set aside (never deleted) and
// reported; a commit that cannot be written keeps the values, is logged once and retried.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/prefs/sqlite_database.h"
#include "temp_dir.h"

namespace nr {
namespace {

namespace fs = std::filesystem;

// Quiet stderr while a test provokes errors on purpose; the capture still sees every line.
struct QuietLog {
  // The destructor switches stderr on without looking at an earlier setting, so two of these must
  // not overlap: the first to end would make the rest of the test noisy.
  QuietLog() { log::set_stderr(false); }
  ~QuietLog() { log::set_stderr(true); }
};

// The handle closes on return, so a caller may then edit the file's bytes. Letters repeat after 26
// keys: Key1 holds 300 times 'b', and so does Key27. The function returns void because ASSERT_TRUE
// needs that; a failure leaves this helper, not the calling test.
void make_store_file(const std::string& path, int keys) {
  auto p = Preferences::open(path);
  for (int i = 0; i < keys; ++i) p->set_string("Key" + std::to_string(i), std::string(300, char('a' + i % 26)));
  ASSERT_TRUE(p->commit());
}

// Builds another program's database with plain SQL.
void make_foreign_database(const std::string& path) {
  // The result is a sound SQLite file, so only its contents can tell that it is not a preferences
  // store.
  SqliteDatabase db;
  ASSERT_EQ(db.open(path), 0);
  ASSERT_EQ(db.exec("CREATE TABLE scores (player TEXT, points INTEGER);"
                    "INSERT INTO scores VALUES ('pat', 12);"),
            0)
      << db.error_message();
}

// One way to spoil a store. `make` must leave a file at exactly the path it is given, since the
// test reads it back before opening it.
struct DamageCase {
  const char* name;
  std::function<void(const std::string& path)> make;
};

std::vector<DamageCase> damage_cases() {
  return {
      {"garbage bytes",
       [](const std::string& path) {
         std::string bytes;
         // The 400 lines come to 10,690 bytes, none of which form an SQLite header.
         for (int i = 0; i < 400; ++i) bytes += "this is not a database " + std::to_string(i) + "\n";
         test::write_file(path, bytes);
         test::write_file(path + "-wal", "a journal left beside it");  // moves with it
       }},
      {"another program's database", make_foreign_database},
      {"corrupted pages",
       [](const std::string& path) {
         make_store_file(path, 120);
         std::string bytes = test::read_file(path);
         // The loop below writes up to byte 12,288, so the file has to be longer than that; 120
         // values of 300 bytes ensure it.
         ASSERT_GT(bytes.size(), 4u * 4096u);
         // Starting at 4096 leaves the header at the front of the file intact, so the damage lies
         // further in. Each seventh byte is replaced by one that depends on its position, for
         // example 0xA5 at 4096, where the low byte of i is 0.
         for (size_t i = 4096; i < 3 * 4096; i += 7) bytes[i] = char(0xA5 ^ (i & 0xFF));
         test::write_file(path, bytes);
       }},
      {"a truncated file",
       [](const std::string& path) {
         make_store_file(path, 120);
         std::string bytes = test::read_file(path);
         // The header survives, but half of the content it describes is gone.
         test::write_file(path, bytes.substr(0, bytes.size() / 2));
       }},
  };
}

TEST(PreferencesDamage, ADamagedFileIsSetAsideAndAFreshStoreStarts) {
  for (const DamageCase& c : damage_cases()) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    c.make(path);
    // Both files are read before the store is opened, because opening moves them away and puts a
    // new store at the same path.
    const std::string original = test::read_file(path);
    const bool has_journal = fs::exists(path + "-wal");
    const std::string journal = has_journal ? test::read_file(path + "-wal") : "";

    QuietLog quiet;
    // The capture has to exist before open(), which is where the damage is reported.
    log::LogCapture capture;
    auto p = Preferences::open(path);
    const std::string aside = p->set_aside_path();
    // rfind with position 0 only matches at the start, so this checks the prefix; what follows it
    // varies.
    ASSERT_EQ(aside.rfind(path + ".damaged-", 0), 0u) << aside;
    EXPECT_EQ(test::read_file(aside), original);  // moved as it was, not repaired or removed
    if (has_journal) {
      EXPECT_EQ(test::read_file(aside + "-wal"), journal);
    }
    EXPECT_TRUE(capture.contains("is damaged")) << capture.joined();
    EXPECT_TRUE(capture.contains(aside)) << capture.joined();

    // Nothing from the damaged file leaks into the new store.
    EXPECT_EQ(p->dump().dump(), "{}");
    p->set_int("Level", 4);
    ASSERT_TRUE(p->commit());
    // The first handle is closed so that the second one reads Level from the file. The new store
    // must then open as sound, without a second set-aside.
    p.reset();
    auto reopened = Preferences::open(path);
    EXPECT_TRUE(reopened->set_aside_path().empty());
    EXPECT_EQ(reopened->get_int("Level"), 4);
    EXPECT_EQ(test::read_file(aside), original);
  }
}

TEST(PreferencesDamage, SetAsideNeverOverwritesAnEarlierOne) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  QuietLog quiet;
  std::vector<std::string> asides;
  for (int round = 0; round < 3; ++round) {  // within one second the names get a number
    const std::string bytes = "damaged file number " + std::to_string(round) + std::string(2000, '#');
    test::write_file(path, bytes);
    // The temporary store lives until the end of this statement, so its path is copied first and
    // the store is closed before the next round overwrites the file.
    asides.push_back(Preferences::open(path)->set_aside_path());
  }
  for (int round = 0; round < 3; ++round) {
    // The text before the digit is 20 characters long, so 21 characters include the round number
    // and show that each name still leads to its own round's bytes.
    EXPECT_EQ(test::read_file(asides[round]).substr(0, 21), "damaged file number " + std::to_string(round));
    for (int other = 0; other < round; ++other) EXPECT_NE(asides[round], asides[other]);
  }
}

// A newer build's store is its own, not damaged: this build leaves it and runs from memory.
TEST(PreferencesDamage, ANewerLayoutIsLeftUntouched) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  make_store_file(path, 3);
  {
    // The scope ends the direct connection before the file's bytes are taken as the reference
    // below.
    SqliteDatabase db;
    ASSERT_EQ(db.open(path), 0);
    ASSERT_EQ(db.exec("PRAGMA user_version = 2"), 0);
  }
  const std::string original = test::read_file(path);

  QuietLog quiet;
  log::LogCapture capture;
  {
    auto p = Preferences::open(path);
    EXPECT_TRUE(p->set_aside_path().empty());
    EXPECT_TRUE(capture.contains("newer version")) << capture.joined();
    EXPECT_EQ(p->get_string("Key1"), std::string(300, 'b')) << "what this build can read of it is shown";
    p->set_int("Level", 1);
    // The change is refused for the file but stays readable in the session, as the next line
    // checks.
    EXPECT_FALSE(p->commit());
    EXPECT_EQ(p->get_int("Level"), 1);
  }
  // Compared after the store has closed, so a write made while closing would show up too.
  EXPECT_EQ(test::read_file(path), original);
  for (const auto& entry : fs::directory_iterator(dir.path()))
    EXPECT_EQ(entry.path().string(), path) << "nothing set aside or left beside it";
}

// Caps the size of any file this process writes, as a full disk does; puts it back afterwards.
class FileSizeCap {
 public:
  explicit FileSizeCap(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Without this, a write beyond the limit would raise SIGXFSZ and end the process; ignored, the
    // write fails with an error that the store can handle.
    old_handler_ = signal(SIGXFSZ, SIG_IGN);
    rlimit cap = saved_;
    // Only the soft limit is lowered. The hard limit stays, so a process without privileges can
    // raise the soft one again in lift().
    cap.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &cap);
  }
  ~FileSizeCap() { lift(); }
  // May be called early and again by the destructor; the flag makes the second call do nothing.
  // The limit goes back before the signal handler, so no write can meet the cap with the handler
  // already restored.
  void lift() {
    if (lifted_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    signal(SIGXFSZ, old_handler_);
    lifted_ = true;
  }

 private:
  rlimit saved_{};
  sighandler_t old_handler_ = SIG_DFL;
  bool lifted_ = false;
};

TEST(PreferencesWriteFailure, AFullDiskKeepsTheValuesAndRetries) {
  test::TempDir dir;
  const std::string path = dir.file("prefs.sqlite3");
  auto p = Preferences::open(path);
  p->set_int("Cash", 10);
  ASSERT_TRUE(p->commit());

  QuietLog quiet;
  log::LogCapture capture;
  const std::string big(512 * 1024, 'z');
  {
    // The 512 KiB value is eight times the cap, so it cannot fit into the file.
    FileSizeCap cap(64 * 1024);
    p->set_string("Big", big);
    p->set_int("Cash", 20);
    EXPECT_FALSE(p->commit());
    // Added after the first failure, so the later successful commit has to carry changes from both
    // attempts.
    p->set_int("Level", 5);
    EXPECT_FALSE(p->commit());
    EXPECT_EQ(p->get_int("Cash"), 20);
    EXPECT_EQ(p->get_string("Big"), big);
    EXPECT_TRUE(p->has_pending());
  }
  // Two commits failed, yet only one message is expected.
  EXPECT_EQ(capture.count("cannot save"), 1) << capture.joined();
  // Nothing is set again here: the retry works from the values still pending.
  EXPECT_TRUE(p->commit());
  EXPECT_TRUE(capture.contains("saved to " + path + " again")) << capture.joined();
  p.reset();
  auto reopened = Preferences::open(path);
  EXPECT_EQ(reopened->get_int("Cash"), 20);
  EXPECT_EQ(reopened->get_int("Level"), 5);
  EXPECT_EQ(reopened->get_string("Big"), big);
}

// Runs as another user while it lives, so that a read-only folder is read-only for the root user
// too (permission checks follow the effective user).
class AsNobody {
 public:
  AsNobody() {
    if (geteuid() != 0) return;
    // The group is changed first, because once the user is no longer root the process may not
    // change its group.
    active_ = setegid(65534) == 0 && seteuid(65534) == 0;
  }
  ~AsNobody() {
    if (!active_) return;
    // Reverse order: root's user id is needed again before the group can be restored. The results
    // are stored only to satisfy the compiler.
    [[maybe_unused]] int a = seteuid(0);
    [[maybe_unused]] int b = setegid(0);
  }

 private:
  bool active_ = false;
};

// A store that can be read but not written shows the progress it holds, and the session is told
// that its changes will not be kept; the file keeps what it had.
TEST(PreferencesWriteFailure, AStoreThatCannotBeWrittenIsStillRead) {
  // `spoil` makes a written store unwritable, and `lift` undoes what would hinder the checks and
  // the clean-up. Cases with nothing to undo keep the empty default.
  struct Case {
    const char* name;
    std::function<void(const std::string& dir, const std::string& path)> spoil;
    std::function<void()> lift = [] {};
  };
  // The guards live outside the lambdas so that they outlast spoil(). Should the test end early,
  // their destructors still restore the process.
  std::unique_ptr<FileSizeCap> cap;
  std::unique_ptr<AsNobody> nobody;
  const Case cases[] = {
      {"read-only folder",
       [&](const std::string& dir, const std::string& path) {
         fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
         fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read |
                                  fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
         // Comes after the permission changes, since the other user does not own these files and
         // could not change their modes.
         nobody = std::make_unique<AsNobody>();
       },
       [&] {
         nobody.reset();
       }},
      {"newer layout",
       [](const std::string&, const std::string& path) {
         SqliteDatabase db;
         ASSERT_EQ(db.open(path), 0);
         ASSERT_EQ(db.exec("PRAGMA user_version = 7"), 0);
       }},
      {"full disk", [&](const std::string&, const std::string&) { cap = std::make_unique<FileSizeCap>(0); },
       [&] { cap.reset(); }},
  };
  QuietLog quiet;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string path = dir.file("prefs.sqlite3");
    {
      auto p = Preferences::open(path);
      p->set_int("Level", 4);
      p->set_int("Cash", 900);
      ASSERT_TRUE(p->flush());
    }
    c.spoil(dir.path(), path);
    log::LogCapture capture;
    {
      auto p = Preferences::open(path);
      EXPECT_EQ(p->get_int("Level"), 4);
      EXPECT_EQ(p->get_int("Cash"), 900);
      EXPECT_TRUE(capture.contains("changes made in this session will not be kept")) << capture.joined();
      p->set_int("Level", 5);
      EXPECT_FALSE(p->commit());
      EXPECT_EQ(p->get_int("Level"), 5) << "the session goes on with its own changes";
    }
    // Must run before the permissions are reset, which needs the owner or root again. The folder
    // then has to be writable for TempDir to remove its contents.
    c.lift();
    fs::permissions(dir.path(), fs::perms::owner_all);
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    // Nothing was lifted for the newer layout, so this covers the stores that are writable again.
    // Level is still 4 there: the refused 5 never reached the file.
    if (std::string(c.name) != "newer layout") {
      EXPECT_EQ(Preferences::open(path)->get_int("Level"), 4);
    }
  }
}

TEST(PreferencesWriteFailure, AFileRemovedUnderTheStoreIsWrittenAnew) {
  const struct {
    const char* name;
    bool whole_folder;
  } cases[] = {{"the file", false}, {"its folder", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    test::TempDir dir;
    const std::string folder = dir.file("nightrun");
    const std::string path = folder + "/prefs.sqlite3";
    // The store stays open while its file is removed. POSIX allows that, and writes through the
    // old handle would go to a file that no longer has a name.
    auto p = Preferences::open(path);
    p->set_int("Level", 6);
    p->set_string("Name", "kept");
    ASSERT_TRUE(p->commit());
    if (c.whole_folder)
      fs::remove_all(folder);
    else
      fs::remove(path);

    QuietLog quiet;
    // Only Cash is new. Level and Name were committed before the removal, so finding them
    // afterwards proves that the commit wrote the full set of values and not just the pending one.
    p->set_int("Cash", 50);
    EXPECT_TRUE(p->commit());
    auto reopened = Preferences::open(path);
    EXPECT_EQ(reopened->get_int("Level"), 6);
    EXPECT_EQ(reopened->get_string("Name"), "kept");
    EXPECT_EQ(reopened->get_int("Cash"), 50);
  }
}

TEST(PreferencesWriteFailure, AnUnusableLocationKeepsValuesInMemoryUntilItWorks) {
  test::TempDir dir;
  // A regular file in the place of a folder stops root as well, which permissions alone would not.
  const std::string blocker = dir.file("blocked");
  test::write_file(blocker, "a file where the folder should be");
  const std::string path = blocker + "/prefs.sqlite3";

  QuietLog quiet;
  log::LogCapture capture;
  auto p = Preferences::open(path);
  p->set_int("Level", 2);
  p->delete_key("Old");
  EXPECT_FALSE(p->commit());
  EXPECT_FALSE(p->commit());
  EXPECT_EQ(p->get_int("Level"), 2);
  // One message covers the failed open and both failed commits.
  EXPECT_EQ(capture.count("preferences:"), 1) << capture.joined();

  fs::remove(blocker);
  // The same handle recovers: this commit has to create the folder and the file that open() could
  // not.
  EXPECT_TRUE(p->commit());
  EXPECT_EQ(Preferences::open(path)->get_int("Level"), 2);
}

}  // namespace
}  // namespace nr
