// A world with the platform services, the HTTP client and both ad network simulators, and the
// ad hub scene (data/ad_hub.json): the hub, the configuration handler, a loading screen, a
// running level and a panel with the large banner.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/http/http_client.h"
#include "engine/log/log.h"
#include "engine/platform/platform.h"
#include "engine/scene/scene_loader.h"
#include "game/services/configuration_handler.h"
#include "game/services/corvane_monetization.h"
#include "kits/ads/mobile_ads.h"
#include "kits/ads/placement_ads.h"
#include "stand_ins.h"

namespace nr::test {

inline std::string read_file(const std::string& path) {
  std::ifstream in(path);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

inline int count_prefix(const std::vector<std::string>& lines, const std::string& prefix) {
  return int(std::count_if(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
}

class HubTest : public ::testing::Test {
 protected:
  using Tweak = std::function<void(game::CorvaneMonetization&, game::ConfigurationHandler&)>;

  void SetUp() override {
    log::set_stderr(false);
    GeneralController::extra_time_calls() = 0;
    CustomLoading::panels().clear();
    platform = static_cast<Platform*>(&world.add_service(std::make_unique<Platform>()));
    world.add_service(std::make_unique<HttpClient>());
  }

  // Loads the hub scene with these network settings; `tweak` edits the staged components
  // before they are created. Runs the first frame (the defaults and the first requests).
  void load_hub(MobileAdsSettings first = {}, PlacementAdsSettings second = {}, Tweak tweak = {}) {
    mobile = static_cast<MobileAds*>(&world.add_service(std::make_unique<MobileAds>(std::move(first))));
    placement = static_cast<PlacementAds*>(&world.add_service(std::make_unique<PlacementAds>(std::move(second))));
    auto r = SceneLoader(world).load_text(read_file(std::string(NR_TEST_DATA_DIR) + "/ad_hub.json"), "ad_hub.json");
    ASSERT_TRUE(r.ok());
    if (tweak) tweak(*r.roots[0]->get_component<game::CorvaneMonetization>(),
                     *r.roots[1]->get_component<game::ConfigurationHandler>());
    world.adopt(std::move(r.roots));
    world.step();
  }
  // Lets every load and the second network's start-up finish.
  void settle() { world.run_frames(10); }

  game::CorvaneMonetization& hub() { return *game::CorvaneMonetization::instance; }
  game::ConfigurationHandler& config() { return *world.find_object_of_type<game::ConfigurationHandler>(); }

  World world;
  Platform* platform = nullptr;
  MobileAds* mobile = nullptr;
  PlacementAds* placement = nullptr;
  log::LogCapture logs;
};

}  // namespace nr::test
