// VehicleSelection: the garage. One car at a time on a turning platform with its model name,
// price, four property bars and the player's cash; owned cars can be driven, locked ones bought
// with cash earned in levels. Its process-wide `selectedVehicle` carries the chosen car into the
// gameplay scene.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class AudioSource;
class Image;
class Text;
}  // namespace nr

namespace nr::game {

// The garage screen. Cars are numbered from 0 in the order of Cars.
// Buttons: right, left, BuyButtonClick, Play, Back. RewardVideoText is kept for the layout.
class VehicleSelection : public Component {
  NR_COMPONENT(VehicleSelection, Component)
 public:
  // The car to drive: written by Play, read by the gameplay scene when it starts.
  static inline int selectedVehicle = 0;
  // The garage of the running scene, set when it is created.
  static inline Ref<VehicleSelection> instance;

  // Cars 0 to this number must all be owned before `btn` goes.
  static constexpr int kLastRosterCar = 4;
  // Car 0 shows these bars whatever its price.
  static constexpr float kFirstCarBars = 0.2f;

  NR_FIELD(Ref<GameObject>, carRotation, "the turning platform");
  NR_FIELD(int, RotationSpeed, "degrees per second the platform turns") = 0;
  NR_FIELD(std::vector<int>, carPrice, "cash each car costs, by car");
  NR_FIELD(std::vector<std::string>, carModels, "each car's model name");
  NR_FIELD(int, AvailableCash, "state: the player's cash") = 0;
  NR_FIELD(std::vector<Ref<GameObject>>, Cars, "the car models, by car number");
  NR_FIELD(int, index, "state: the car shown") = 0;
  NR_REQUIRED(Ref<GameObject>, CarPriceBox, "the box showing a locked car's price");
  NR_REQUIRED(Ref<Text>, CashText, "the player's cash");
  NR_REQUIRED(Ref<Text>, PriceText, "the shown car's price");
  NR_REQUIRED(Ref<Text>, ModelText, "the shown car's model name");
  NR_REQUIRED(Ref<GameObject>, BuyButton, "shown for a locked car");
  NR_REQUIRED(Ref<GameObject>, PlayButton, "shown for an owned car");
  NR_REQUIRED(Ref<GameObject>, LockedImage, "the lock over a locked car");
  NR_REQUIRED(Ref<GameObject>, NotEnoughCash,
              "the panel for a purchase the cash does not cover; its close button calls DeactivePanel with the panel");
  NR_FIELD(Ref<Text>, RewardVideoText, "the reward of the rewarded video");
  NR_REQUIRED(Ref<Image>, Acceleration, "property bar");
  NR_REQUIRED(Ref<Image>, Speed, "property bar");
  NR_REQUIRED(Ref<Image>, Braking, "property bar");
  NR_REQUIRED(Ref<Image>, Suspension, "property bar");
  NR_REQUIRED(Ref<AudioSource>, ac, "plays the button click");
  NR_REQUIRED(ClipRef, ad, "the button click");
  NR_REQUIRED(Ref<GameObject>, btn, "the \"Unlock all\" button (bind it to UnlockAll); hidden once cars 0 to 4 are all owned");
  NR_FIELD(Ref<Text>, UnlockAllText, "the label of btn: shows what every car for sale costs together");
  NR_FIELD(Ref<Text>, NotEnoughCashText, "the NotEnoughCash panel's body: the price and the cash");

  static void reflect(TypeBuilder<VehicleSelection>& t);
  void awake() override;
  void start() override;
  void update() override;
  void check_data(std::vector<std::string>& problems) const override;

  void right();
  void left();
  void BuyButtonClick();
  void Play();
  void Back();
  void DeactivePanel(GameObject* obj);
  void ShowRewardedVideo() {}
  // The "Unlock all" button: every car still for sale, bought at once for their prices together;
  // the NotEnoughCash panel (saying what is missing) when the cash does not cover them.
  void UnlockAll();
  // What the cars still for sale cost together (0 when every car is owned).
  int64_t PriceOfCarsForSale() const;
  void CheckAllCars();
  void CurrentIndex(int val);
  void BuytheCar(int val);

  // The property bars' scale for car `val`: 0.2 for car 0, else its price over the last price
  // (0, empty bars, when the last price is 0).
  float BarScale(int val) const;

 private:
  void Click();
  bool Owned(int val) const;
  // The "Unlock all" label: the price of what is left for sale.
  void ShowUnlockAllPrice();
  void ShowMissingCash(int64_t price);
};

}  // namespace nr::game
