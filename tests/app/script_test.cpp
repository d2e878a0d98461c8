// nightrun --script as a player's keyboard: Escape goes where the window sends it (the pause
// button, then the pause panel's resume), and a script reads the parameters it is given.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

TEST(Scripts, EscapePausesAndResumesAsInTheWindowAndParametersAreRead) {
  const std::string path = (std::filesystem::path(::testing::TempDir()) / "escape.session").string();
  std::ofstream(path) << R"(load GamePlay
expect refused Hub/Canvas/Panels/Controls/Pause
until 5 Hub/Canvas/Panels/Objective/Window/Ok
press Hub/Canvas/Panels/Objective/Window/Ok
until 10 Hub/Canvas/Panels/Controls
key Escape down
key Escape up
frames 2
expect active Hub/Canvas/Panels/PausePanel
expect timescale 0
key Escape down
frames 2
expect inactive Hub/Canvas/Panels/PausePanel
expect timescale ${SCALE}
)";
  const std::string cmd = std::string(NR_NIGHTRUN) + " --headless --quiet --prefs :memory: --script " + path +
                          " --param SCALE=1 2>&1";
  FILE* p = popen(cmd.c_str(), "r");
  ASSERT_NE(p, nullptr);
  std::string out;
  char buf[4096];
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  const int st = pclose(p);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << out;

  const std::string without = std::string(NR_NIGHTRUN) + " --headless --quiet --prefs :memory: --script " + path + " 2>&1";
  p = popen(without.c_str(), "r");
  ASSERT_NE(p, nullptr);
  out.clear();
  for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
  EXPECT_EQ(WEXITSTATUS(pclose(p)), 2) << out;
  EXPECT_NE(out.find("no parameter \"SCALE\""), std::string::npos) << out;
}

}  // namespace
