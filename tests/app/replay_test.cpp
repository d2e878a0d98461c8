// nightrun --record and --replay: a run played in the window (offscreen) or headless is played
// again headless with the same state hash every second; a recording that is changed, or is not
// a recording, is reported and not taken for a good replay.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string out;
};

// `env` goes before the program: Mesa keeps its allocations to the end of a process that drew,
// which a leak-checking build would count.
Ran nightrun(const std::string& args, const std::string& env = "") {
  const std::string cmd = "SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy " + env + " " + std::string(NR_NIGHTRUN) +
                          " --quiet " + args + " 2>&1";
  Ran r;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, p)) > 0) r.out.append(buf, n);
  const int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string temp(const std::string& name) { return (fs::path(::testing::TempDir()) / name).string(); }

TEST(ReplayRuns, HeadlessAndWindowRunsPlayAgainHeadlessWithTheSameHashes) {
  struct Case {
    const char* what;
    std::string args, env;
  };
  const Case runs[] = {
      {"headless", "--headless --seconds 12 --prefs :memory:", ""},
      {"window", "--screenshot " + temp("shot.png") + " --at 4 --prefs :memory:", "ASAN_OPTIONS=detect_leaks=0"},
  };
  for (const auto& [what, args, env] : runs) {
    SCOPED_TRACE(what);
    const std::string file = temp(std::string(what) + ".replay");
    const Ran rec = nightrun(args + " --record " + file, env);
    ASSERT_EQ(rec.status, 0) << rec.out;
    const Ran rep = nightrun("--headless --replay " + file);
    EXPECT_EQ(rep.status, 0) << rep.out;
    EXPECT_NE(rep.out.find("every state hash the same as the recording's"), std::string::npos) << rep.out;
  }
}

TEST(ReplayRuns, AChangedRecordingNamesTheSecondAndABrokenOneIsRefused) {
  const std::string file = temp("changed.replay");
  ASSERT_EQ(nightrun("--headless --seconds 6 --prefs :memory: --record " + file).status, 0);
  std::stringstream text;
  text << std::ifstream(file).rdbuf();
  std::string s = text.str();
  // The seed moves: the splash's first second already goes another way.
  const size_t at = s.find("\"seed\":\"");
  ASSERT_NE(at, std::string::npos);
  char& digit = s[at + 8];
  digit = digit == '0' ? '1' : '0';
  std::ofstream(file, std::ios::trunc) << s;
  const Ran changed = nightrun("--headless --replay " + file);
  EXPECT_EQ(changed.status, 1) << changed.out;
  EXPECT_NE(changed.out.find("differs from the recording at second 1"), std::string::npos) << changed.out;

  std::ofstream(file, std::ios::trunc) << "{\"replay\": 1}";
  const Ran broken = nightrun("--headless --replay " + file);
  EXPECT_EQ(broken.status, 2) << broken.out;
  EXPECT_NE(broken.out.find("seed: expected a hexadecimal number"), std::string::npos) << broken.out;

  const Ran both = nightrun("--headless --autoplay --record " + file);
  EXPECT_EQ(both.status, 2) << both.out;
}

}  // namespace
