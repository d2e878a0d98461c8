// CorvaneMonetization: the one ad hub of the run. It holds both ad networks' identifiers,
// starts both SDKs, keeps one interstitial and one rewarded video requested on the first
// network, decides at each ad break which network shows (the second network first), hands a
// finished rewarded video to the running level as extra time, and opens the store page, the
// studio's page and the share sheet. The first instance is kept across scene loads; a later one
// removes its own object.
//
// Scene fields: the store and share data (Android_Package_Name, More_Apps_Link_Android, Title,
// Description, ...), the first network's ids (admobAppID, BannerAdID, LargeBannerAdID,
// InterstitialAdID, RewardedAdID) with their default_ copies, the second network's
// (UnityGameId, RewardedPlacementId, InterstitialPlacementId) with theirs, TestMode, is_ads and
// default_is_ads (the master switch of interstitials and rewarded videos; banners ignore it),
// and BannerAdPosition (Bottom, BottomLeft, BottomRight, Center, Top, TopLeft, TopRight).
// The remote configuration (ConfigurationHandler) overwrites the ids and is_ads at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "kits/ads/ad_types.h"

namespace nr {
class BannerView;
class InterstitialAd;
class RewardedVideoAd;
class MobileAds;
class PlacementAds;
}  // namespace nr

namespace nr::game {

class CorvaneMonetization : public Component {
  NR_COMPONENT(CorvaneMonetization, Component)
 public:
  enum class BannerAdPos : int32_t { Bottom = 0, BottomLeft = 1, BottomRight = 2, Center = 3, Top = 4, TopLeft = 5, TopRight = 6 };

  std::string Android_Package_Name;
  std::string iOS_App_Id;
  std::string More_Apps_Link_Android = "https://play.google.com/store/apps/developer?id=Corvane+Games";
  std::string More_Apps_Link_iOS = "https://apps.apple.com/developer/corvane-games";
  std::string Title;
  std::string Description;
  std::string admobAppID = "ca-app-pub-3940256099942544~3347511713";
  std::string BannerAdID = "ca-app-pub-3940256099942544/6300978111";
  std::string LargeBannerAdID = "ca-app-pub-3940256099942544/6300978111";
  std::string InterstitialAdID = "ca-app-pub-3940256099942544/1033173712";
  std::string RewardedAdID = "ca-app-pub-3940256099942544/5224354917";
  std::string default_admobAppID = "ca-app-pub-3940256099942544~3347511713";
  std::string default_BannerAdID = "ca-app-pub-3940256099942544/6300978111";
  std::string default_LargeBannerAdID = "ca-app-pub-3940256099942544/6300978111";
  std::string default_InterstitialAdID = "ca-app-pub-3940256099942544/1033173712";
  std::string default_RewardedAdID = "ca-app-pub-3940256099942544/5224354917";
  std::string UnityGameId;
  std::string RewardedPlacementId = "rewardedVideo";
  std::string InterstitialPlacementId = "video";
  std::string default_UnityGameId;
  std::string default_RewardedPlacementId = "rewardedVideo";
  std::string default_InterstitialPlacementId = "video";
  bool TestMode = false;
  int32_t android_ad_priority = 0;
  int32_t iOS_ad_priority = 0;
  bool is_ads = false;
  bool default_is_ads = false;
  std::shared_ptr<BannerView> bannerAd;
  std::shared_ptr<BannerView> largeBannerAd;
  bool isLargeBannerAdLoaded = false;
  BannerAdPos BannerAdPosition = BannerAdPos::Bottom;
  AdPosition BannerAdPOSITIONS = AdPosition::top;
  bool isAdMobBannerLoaded = false;
  std::shared_ptr<RewardedVideoAd> rewardBasedVideoAd;
  std::shared_ptr<InterstitialAd> interstitial;
  static Ref<CorvaneMonetization> instance;

  static void reflect(TypeBuilder<CorvaneMonetization>& t);
  void awake() override;
  void start() override;

  // Start-up and requests
  void InitializeAdNetwork();
  void LoadAds();
  void LoadAdmobInterstitial();
  void LoadAdmobRewardedVideoAD();
  bool isAdmobInterstitialLoaded() const;

  // Ad breaks
  void ShowInterstitialMediation();
  void ShowRewardedVideoMediation();
  void showAdmobInterstitialAd();
  void ShowAdmobRewardeVideoAd();
  void ShowUnityInterstitial();
  void ShowUnityRewardedVideo();
  void RewardedVideoComplete();

  // Banners
  void showAdmobBannerAd();
  void HideAdmobBannerAd();
  void showAdmobLargeBannerAd();
  void hideAdmobLargeBannerAd();

  // Store links and sharing
  void RateUs();
  void MoreApps();
  void OnAndroidTextSharingClick();

  // Event handlers, subscribed to the SDKs' events
  void Interstitial_OnAdClosed();
  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void LargeBannerAdLoaded();
  void LargeBannerAdFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const AdReward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

  // The store's app page for a package id (the id percent-encoded, which leaves ordinary ids as
  // they are).
  static std::string store_page_link(const std::string& package_id);

 private:
  void RequestInterstitialAds();
  void RequestAdmobRewardBasedVideo();
  void AssignBannerPoitions();
  void HandleShowResult(ShowResult result);
  Sequence ShareAndroidText();

  MobileAds& first_network() const;
  PlacementAds& second_network() const;
  // An SDK event handler that reaches this component through the world's call boundary, and
  // only while it can still react.
  template <class F>
  auto deliver(const char* step, F f);
};

}  // namespace nr::game

template <>
struct nr::EnumNames<nr::game::CorvaneMonetization::BannerAdPos> {
  static const std::vector<std::pair<const char*, nr::game::CorvaneMonetization::BannerAdPos>>* names();
};
