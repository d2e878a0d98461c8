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
  int32_t id = 0;
  int32_t mobile_app_id = 0;
  int32_t platform_id = 0;
  std::string admob_app_id;
  std::string admob_banner_id;
  std::string admob_interstitial_id;
  std::string admob_reward_id;
  std::string unity_app_id;
  std::string unity_banner_id;
  std::string unity_interstitial_id;
  std::string unity_reward_id;
  bool is_ads = false;
  std::string created_at;
  std::string updated_at;

  static void reflect(RecordBuilder<AdNetwork>& r) {
    r.field("id", &AdNetwork::id);
    r.field("mobile_app_id", &AdNetwork::mobile_app_id);
    r.field("platform_id", &AdNetwork::platform_id);
    r.field("admob_app_id", &AdNetwork::admob_app_id);
    r.field("admob_banner_id", &AdNetwork::admob_banner_id);
    r.field("admob_interstitial_id", &AdNetwork::admob_interstitial_id);
    r.field("admob_reward_id", &AdNetwork::admob_reward_id);
    r.field("unity_app_id", &AdNetwork::unity_app_id);
    r.field("unity_banner_id", &AdNetwork::unity_banner_id);
    r.field("unity_interstitial_id", &AdNetwork::unity_interstitial_id);
    r.field("unity_reward_id", &AdNetwork::unity_reward_id);
    r.field("is_ads", &AdNetwork::is_ads);
    r.field("created_at", &AdNetwork::created_at);
    r.field("updated_at", &AdNetwork::updated_at);
  }
};

}  // namespace nr::game
