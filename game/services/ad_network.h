// AdNetwork: the configuration server's document for this app, read key by key into these
// fields (absent keys leave them empty; other keys are ignored). The admob_ keys are the first
// ad network's ids, the unity_ keys the second's; is_ads switches interstitials and rewarded
// videos on or off.
#pragma once

#include <cstdint>
#include <string>

#include "engine/reflect/record.h"

namespace nr::game {

struct AdNetwork {
  NR_RECORD(AdNetwork)
  NR_FIELD(int32_t, id, "the document's id") = 0;
  NR_FIELD(int32_t, mobile_app_id, "the app's id at the server") = 0;
  NR_FIELD(int32_t, platform_id, "the platform's id") = 0;
  NR_FIELD(std::string, admob_app_id, "first network: the app's id");
  NR_FIELD(std::string, admob_banner_id, "first network: banner");
  NR_FIELD(std::string, admob_interstitial_id, "first network: interstitial");
  NR_FIELD(std::string, admob_reward_id, "first network: rewarded video");
  NR_FIELD(std::string, unity_app_id, "second network: the game's id");
  NR_FIELD(std::string, unity_banner_id, "second network: banner");
  NR_FIELD(std::string, unity_interstitial_id, "second network: interstitial");
  NR_FIELD(std::string, unity_reward_id, "second network: rewarded video");
  NR_FIELD(bool, is_ads, "interstitials and rewarded videos on or off") = false;
  NR_FIELD(std::string, created_at, "when the document was made");
  NR_FIELD(std::string, updated_at, "when it last changed");
};

}  // namespace nr::game
