// CorvaneMonetization: the one ad hub of the run. It holds both ad networks' identifiers,
// starts both SDKs, keeps one interstitial and one rewarded video requested on the first
// network, decides at each ad break which network shows (the second network first), hands a
// finished rewarded video to the running level as extra time, and opens the store page, the
// studio's page and the share sheet. The first instance is kept across scene loads; a later one
// removes its own object. The remote configuration (ConfigurationHandler) overwrites the ids
// and is_ads at start-up.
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

  NR_FIELD(std::string, Android_Package_Name, "the store's package name, for the store page and sharing");
  NR_FIELD(std::string, iOS_App_Id, "the other store's app id");
  NR_FIELD(std::string, More_Apps_Link_Android,
           "the studio's page") = "https://play.google.com/store/apps/developer?id=Corvane+Games";
  NR_FIELD(std::string, More_Apps_Link_iOS,
           "the studio's page on the other store") = "https://apps.apple.com/developer/corvane-games";
  NR_FIELD(std::string, Title, "the share sheet's title");
  NR_FIELD(std::string, Description, "the share sheet's text");
  NR_FIELD(std::string, admobAppID, "first network: the app's id") = "ca-app-pub-3940256099942544~3347511713";
  NR_FIELD(std::string, BannerAdID, "first network: banner") = "ca-app-pub-3940256099942544/6300978111";
  NR_FIELD(std::string, LargeBannerAdID, "first network: large banner") = "ca-app-pub-3940256099942544/6300978111";
  NR_FIELD(std::string, InterstitialAdID, "first network: interstitial") = "ca-app-pub-3940256099942544/1033173712";
  NR_FIELD(std::string, RewardedAdID, "first network: rewarded video") = "ca-app-pub-3940256099942544/5224354917";
  NR_FIELD(std::string, default_admobAppID, "built-in copy of admobAppID") = "ca-app-pub-3940256099942544~3347511713";
  NR_FIELD(std::string, default_BannerAdID, "built-in copy of BannerAdID") = "ca-app-pub-3940256099942544/6300978111";
  NR_FIELD(std::string, default_LargeBannerAdID,
           "built-in copy of LargeBannerAdID") = "ca-app-pub-3940256099942544/6300978111";
  NR_FIELD(std::string, default_InterstitialAdID,
           "built-in copy of InterstitialAdID") = "ca-app-pub-3940256099942544/1033173712";
  NR_FIELD(std::string, default_RewardedAdID,
           "built-in copy of RewardedAdID") = "ca-app-pub-3940256099942544/5224354917";
  NR_FIELD(std::string, UnityGameId, "second network: the game's id");
  NR_FIELD(std::string, RewardedPlacementId, "second network: rewarded video") = "rewardedVideo";
  NR_FIELD(std::string, InterstitialPlacementId, "second network: interstitial") = "video";
  NR_FIELD(std::string, default_UnityGameId, "built-in copy of UnityGameId");
  NR_FIELD(std::string, default_RewardedPlacementId, "built-in copy of RewardedPlacementId") = "rewardedVideo";
  NR_FIELD(std::string, default_InterstitialPlacementId, "built-in copy of InterstitialPlacementId") = "video";
  NR_FIELD(bool, TestMode, "the networks show test ads") = false;
  NR_FIELD(int32_t, android_ad_priority, "which network shows first") = 0;
  NR_FIELD(int32_t, iOS_ad_priority, "which network shows first on the other platform") = 0;
  NR_FIELD(bool, is_ads, "master switch of interstitials and rewarded videos (banners ignore it)") = false;
  NR_FIELD(bool, default_is_ads, "built-in copy of is_ads") = false;
  std::shared_ptr<BannerView> bannerAd;
  std::shared_ptr<BannerView> largeBannerAd;
  NR_FIELD(bool, isLargeBannerAdLoaded, "state: the large banner is loaded") = false;
  NR_FIELD(BannerAdPos, BannerAdPosition,
           "\"Bottom\", \"BottomLeft\", \"BottomRight\", \"Center\", \"Top\", \"TopLeft\" or \"TopRight\"") =
      BannerAdPos::Bottom;
  NR_FIELD(AdPosition, BannerAdPOSITIONS, "state: the banner's position as the network knows it") = AdPosition::top;
  NR_FIELD(bool, isAdMobBannerLoaded, "state: the banner is loaded") = false;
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
  // Any other number is scene data as well: it leaves the banner where it was.
  static constexpr bool open = true;
  static const std::vector<std::pair<const char*, nr::game::CorvaneMonetization::BannerAdPos>>* names();
};
