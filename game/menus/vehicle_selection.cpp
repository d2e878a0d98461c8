/*
 * Runs a garage where cars are browsed, bought singly or all together, and taken into a level.
 * Preferences hold the cash and the owned cars; AvailableCash is a copy that CurrentIndex
 * refreshes whenever it redraws the screen. Browsing and buying both end in CurrentIndex, so the
 * price, buttons, bars and cash label follow the stored state. Play puts the shown car in a static
 * variable, which outlives the scene change.
 */
#include "game/menus/vehicle_selection.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/core/world.h"
#include "engine/log/log.h"
#include "engine/prefs/preferences.h"
#include "engine/scene/scene_manager.h"
#include "engine/session/session_globals.h"
#include "engine/text/format.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/core/pref_keys.h"
#include "game/menus/menu_support.h"

namespace nr::game {

NR_REGISTER_COMPONENT(VehicleSelection)

namespace {
// The lambda runs during static initialisation, which registers the variable without any garage
// having been created.
const bool registered = [] {
  SessionGlobals::add_variable("VehicleSelection.selectedVehicle", &VehicleSelection::selectedVehicle);
  return true;
}();
}  // namespace

void VehicleSelection::reflect(TypeBuilder<VehicleSelection>& t) {
  using V = VehicleSelection;
  t.op("right", &V::right);
  t.op("left", &V::left);
  t.op("BuyButtonClick", &V::BuyButtonClick);
  t.op("UnlockAll", &V::UnlockAll);
  t.op("Play", &V::Play);
  t.op("Back", &V::Back);
  t.op("DeactivePanel", &V::DeactivePanel);
  t.op("ShowRewardedVideo", &V::ShowRewardedVideo);
  t.op("CheckAllCars", &V::CheckAllCars);
  t.op("CurrentIndex", &V::CurrentIndex);
  t.op("BuytheCar", &V::BuytheCar);
}

void VehicleSelection::check_data(std::vector<std::string>& problems) const {
  if (Cars.empty()) problems.push_back("Cars: the garage needs at least one car");
  if (carPrice.size() != Cars.size() || carModels.size() != Cars.size())
    problems.push_back("carPrice, carModels and Cars need one entry per car (" + std::to_string(carPrice.size()) + ", " +
                       std::to_string(carModels.size()) + ", " + std::to_string(Cars.size()) + ")");
  if (!carPrice.empty() && carPrice.back() <= 0)
    problems.push_back("carPrice: the last price scales the property bars and must be above 0");
  for (size_t i = 0; i < carPrice.size(); ++i)
    if (carPrice[i] < 0) problems.push_back("carPrice[" + std::to_string(i) + "]: a price cannot be negative");
}

void VehicleSelection::awake() { instance = this; }

void VehicleSelection::start() {
  Preferences& prefs = menu_prefs(world());
  // Car 0 is marked as owned before the first CurrentIndex, so a new player has a car to drive.
  prefs.set_int(keys::Car(0), 1);
  // A car number the garage does not have (a store from another roster) shows the nearest car;
  // "LastUnlocked" itself is left as it is.
  index = std::clamp(prefs.get_int(keys::kLastUnlocked), 0, std::max(int(Cars.size()) - 1, 0));
  AvailableCash = prefs.get_int(keys::kCash);
  CurrentIndex(index);
  CheckAllCars();
  // The garage plays at the volumes the player chose, as the other menu screens do.
  apply_menu_volumes(world(), &*ac);
}

void VehicleSelection::update() {
  GameObject* turntable = carRotation.get();
  if (!turntable) return;
  Transform& t = turntable->transform();
  // Scaling by the frame time makes the speed independent of the frame rate: at 30 degrees per
  // second, a frame of 0.02 seconds turns the platform 0.6 degrees.
  const Vec3 spin = t.forward() * (time().delta_time * float(RotationSpeed));
  t.set_rotation(Quat::euler(spin) * t.rotation());
}

void VehicleSelection::Click() { ac->play_one_shot(ad); }

bool VehicleSelection::Owned(int val) const { return menu_prefs(world()).get_int(keys::Car(val)) == 1; }

void VehicleSelection::right() {
  if (Cars.empty()) return;
  // Wraps round: with five cars, the step after 4 is 0, and left goes from 0 to 4.
  index = index + 1 >= int(Cars.size()) ? 0 : index + 1;
  CurrentIndex(index);
  Click();
}

void VehicleSelection::left() {
  if (Cars.empty()) return;
  index = index - 1 < 0 ? int(Cars.size()) - 1 : index - 1;
  CurrentIndex(index);
  Click();
}

void VehicleSelection::BuyButtonClick() {
  BuytheCar(index);
  Click();
}

void VehicleSelection::Play() {
  // Stored before the load, so the next scene finds the choice in place.
  selectedVehicle = index;
  world().scenes().load("Loading");
  Click();
}

void VehicleSelection::Back() {
  Click();
  world().scenes().load("LevelSelection");
}

void VehicleSelection::DeactivePanel(GameObject* obj) {
  if (obj) obj->set_active(false);
  Click();
}

// Summed in 64 bits, because several int prices together can exceed the int range. A negative
// price counts as 0, so it cannot lower the total.
int64_t VehicleSelection::PriceOfCarsForSale() const {
  int64_t total = 0;
  for (size_t n = 0; n < carPrice.size(); ++n)
    if (!Owned(int(n))) total += std::max(carPrice[n], 0);
  return total;
}

void VehicleSelection::ShowUnlockAllPrice() {
  Text* label = UnlockAllText.get();
  if (!label) return;
  std::string& s = label->edit_text();
  s = "Unlock all: ";
  append_int(s, PriceOfCarsForSale());
}

void VehicleSelection::ShowMissingCash(int64_t price) {
  NotEnoughCash->set_active(true);
  Text* body = NotEnoughCashText.get();
  if (!body) return;
  std::string& s = body->edit_text();
  s = "It costs ";
  append_int(s, price);
  s += " and you have ";
  append_int(s, AvailableCash);
  s += ".\nWin more levels to earn the rest.";
}

void VehicleSelection::UnlockAll() {
  Click();
  bool for_sale = false;
  // Ownership is tested rather than the total, because unowned cars priced at 0 also give a total
  // of 0 and can still be unlocked.
  for (int n = 0; n < int(Cars.size()); ++n) for_sale = for_sale || !Owned(n);
  if (!for_sale) return;
  const int64_t total = PriceOfCarsForSale();
  // Read again from the store so that the decision rests on the current cash, not on the copy from
  // the last redraw.
  AvailableCash = menu_prefs(world()).get_int(keys::kCash);
  if (AvailableCash < total) {
    log::info("Not Enough Money");
    ShowMissingCash(total);
    return;
  }
  Preferences& prefs = menu_prefs(world());
  int last = index;
  for (int n = 0; n < int(Cars.size()); ++n)
    if (!Owned(n)) {
      prefs.set_int(keys::Car(n), 1);
      // Ends as the highest-numbered car bought here, which becomes the car shown and the stored
      // "LastUnlocked".
      last = n;
    }
  // The total is at least 0 and no more than the cash, so the remainder lies between 0 and the old
  // cash and fits 32 bits.
  prefs.set_int(keys::kCash, int32_t(int64_t(AvailableCash) - total));
  prefs.set_int(keys::kLastUnlocked, last);
  prefs.flush();
  index = last;
  // Redraws after the store has been updated, so the new cash and the owned state are what appear.
  CurrentIndex(last);
  CheckAllCars();
}

void VehicleSelection::CheckAllCars() {
  // One unowned car ends the check and leaves the button as it was; this method only ever hides
  // it.
  for (int n = 0; n <= kLastRosterCar; ++n)
    if (!Owned(n)) return;
  btn->set_active(false);
}

// With prices 0, 500 and 2000, car 1 gets 500 / 2000 = 0.25 and the last car gets 1. Car 0 returns
// early, so its price plays no part.
float VehicleSelection::BarScale(int val) const {
  if (val == 0) return kFirstCarBars;
  const int last = carPrice.empty() ? 0 : carPrice.back();
  if (last == 0) return 0.0f;
  return float(at(carPrice, val)) / float(last);
}

// Draws car `val` but leaves `index` alone; start, right, left and UnlockAll set `index` before
// calling it.
void VehicleSelection::CurrentIndex(int val) {
  for (size_t i = 0; i < Cars.size(); ++i) Cars[i]->set_active(int(i) == val);
  format_int(at(carPrice, val), PriceText->edit_text());
  ModelText->set_text(at(carModels, val));

  const bool owned = Owned(val);
  CarPriceBox->set_active(!owned);
  BuyButton->set_active(!owned);
  LockedImage->set_active(!owned);
  PlayButton->set_active(owned);
  if (owned)
    log::info("Car Is Unlocked");
  else
    log::info("Car Is Locked");

  const float x = BarScale(val);
  log::info("Temp {}", format_g7(x));
  // Each bar weights the same scale differently: 0.25 fills Speed to 0.3, Acceleration to 0.2,
  // Braking to 0.125 and Suspension to 0.175.
  Speed->set_fill_amount(1.2f * x);
  Acceleration->set_fill_amount(0.8f * x);
  Braking->set_fill_amount(0.5f * x);
  Suspension->set_fill_amount(0.7f * x);

  AvailableCash = menu_prefs(world()).get_int(keys::kCash);
  format_int(AvailableCash, CashText->edit_text());
  ShowUnlockAllPrice();
}

void VehicleSelection::BuytheCar(int val) {
  const int price = at(carPrice, val);
  // A car already in the garage is not sold twice.
  if (Owned(val)) return;
  // Cash equal to the price is enough. A refusal changes nothing in the store and only opens the
  // panel.
  if (AvailableCash < price) {
    log::info("Not Enough Money");
    ShowMissingCash(price);
    return;
  }
  Preferences& prefs = menu_prefs(world());
  // Widened to 64 bits before subtracting, then limited to the int32_t range the store takes: 1200
  // less 500 leaves 700.
  const int64_t left = int64_t(prefs.get_int(keys::kCash)) - price;
  prefs.set_int(keys::kCash, int32_t(std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(),
                                                          std::numeric_limits<int32_t>::max())));
  prefs.set_int(keys::Car(val), 1);
  prefs.set_int(keys::kLastUnlocked, val);
  // Cash, ownership and last car are all set before the flush, so the payment and the car are
  // written out together.
  prefs.flush();
  CurrentIndex(val);
}

}  // namespace nr::game
