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
#include "engine/reflect/field_decl.h"
#include "engine/reflect/type_builder.h"

namespace nr {
class AudioSource;
class Image;
class Text;
}  // namespace nr

namespace nr::game {

// The garage screen. Cars are numbered from 0 in the order of Cars.
//   carRotation, RotationSpeed  the turntable that carries the cars, and its spin in degrees per
//                               second about its forward axis (point it up for a flat spin)
//   carPrice, carModels, Cars   one entry per car: price, model name, the model on the
//                               turntable; the property bars are scaled by the last price
//   AvailableCash, index        the cash last read from "Cash", and the car shown
//   CarPriceBox, BuyButton,
//   LockedImage                 shown for a locked car; PlayButton for an owned one
//   CashText, PriceText,
//   ModelText                   the balance, the shown car's price and its model name
//   NotEnoughCash               the panel for a purchase the cash does not cover; its close
//                               button calls DeactivePanel with the panel
//   Acceleration, Speed,
//   Braking, Suspension         the property bars (filled images)
//   ac, ad                      the screen's sound source and its click
//   btn                         the "Unlock all" button (bind it to UnlockAll): buys every car
//                               still for sale at once; hidden once cars 0 to 4 are all owned
//   UnlockAllText               its label, which shows what the cars for sale cost together
//   NotEnoughCashText           the body of the NotEnoughCash panel: what is missing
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

  Ref<GameObject> carRotation;
  int RotationSpeed = 0;
  std::vector<int> carPrice;
  std::vector<std::string> carModels;
  int AvailableCash = 0;
  std::vector<Ref<GameObject>> Cars;
  int index = 0;
  Ref<GameObject> CarPriceBox;
  Ref<Text> CashText;
  Ref<Text> PriceText;
  Ref<Text> ModelText;
  Ref<GameObject> BuyButton;
  Ref<GameObject> PlayButton;
  Ref<GameObject> LockedImage;
  Ref<GameObject> NotEnoughCash;
  Ref<Text> RewardVideoText;
  Ref<Image> Acceleration;
  Ref<Image> Speed;
  Ref<Image> Braking;
  Ref<Image> Suspension;
  Ref<AudioSource> ac;
  ClipRef ad;
  Ref<GameObject> btn;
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
