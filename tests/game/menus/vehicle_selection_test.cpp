// The garage on its scene: the first visit, browsing with wrap-around, the property bars,
// buying (exactly the price, not enough cash, a car already owned), "Unlock all", playing and the
// turntable.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "menus_fixture.h"

namespace nr::game::test {
namespace {

// Works the garage scene through its buttons and its component's methods, then reads back the
// preferences, the car on show, the lock display and the bars. Stored cash and ownership link the
// steps: the scene takes them in, and a purchase writes them back. Tests that need stored values
// from the outset write them and call start. Others call open, change prices or cash, and only
// then step the world, so that the garage's first frame already sees the change.
const std::string kRoot = "Garage";

class GarageTest : public MenusTest {
 protected:
  VehicleSelection& garage() { return get<VehicleSelection>(kRoot); }
  // Gives the index of the active car, or -1 when none is active. A second active car is reported
  // as a failure, and the later index is returned.
  int shown_car() {
    int shown = -1;
    for (size_t i = 0; i < garage().Cars.size(); ++i)
      if (garage().Cars[i]->active_self()) {
        EXPECT_EQ(shown, -1) << "two cars on the turntable";
        shown = int(i);
      }
    return shown;
  }
  // The lock display: true when the car shows as owned (play), false when locked (price, buy).
  bool shows_owned() {
    // Play gives the answer and the other three objects must show the opposite, so each call also
    // checks that the display is consistent.
    const bool owned = active(kRoot + "/Play");
    EXPECT_EQ(active(kRoot + "/Buy"), !owned);
    EXPECT_EQ(active(kRoot + "/PriceBox"), !owned);
    EXPECT_EQ(active(kRoot + "/Locked"), !owned);
    return owned;
  }
  // Speed, acceleration, braking, suspension: the lists given to expect_bars follow this order.
  std::vector<float> bars() {
    return {garage().Speed->fill_amount(), garage().Acceleration->fill_amount(), garage().Braking->fill_amount(),
            garage().Suspension->fill_amount()};
  }
  void expect_bars(std::vector<float> want) {
    std::vector<float> got = bars();
    for (size_t i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-5) << "bar " << i;
  }
  // Prices come from the scene, so tests keep working when its prices change; at() throws for a
  // car that has none.
  int price(int car) { return garage().carPrice.at(size_t(car)); }
};

TEST_F(GarageTest, FirstVisitOwnsCarZeroAndShowsItReadyToPlay) {
  start("VehicleSelection");
  EXPECT_EQ(prefs->get_int(keys::Car(0)), 1);
  EXPECT_EQ(garage().index, 0);
  EXPECT_EQ(shown_car(), 0);
  EXPECT_TRUE(shows_owned());
  // Each bar is the logged share times a factor of its own: 0.2 times 1.2, 0.8, 0.5 and 0.7. Car 0
  // costs nothing, yet its share is 0.2, so its bars are not empty.
  expect_bars({0.24f, 0.16f, 0.1f, 0.14f});
  EXPECT_EQ(get<Text>(kRoot + "/Model").text(), garage().carModels[0]);
  EXPECT_EQ(get<Text>(kRoot + "/PriceBox/Price").text(), std::to_string(price(0)));
  EXPECT_EQ(get<Text>(kRoot + "/Cash/Amount").text(), "0");
  EXPECT_TRUE(logs.contains("Car Is Unlocked"));
  EXPECT_TRUE(logs.contains("Temp 0.2"));
  EXPECT_TRUE(active(kRoot + "/UnlockAll"));
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(GarageTest, PricesCanBeEarnedInAFewLevelsAndScaleTheBars) {
  open("VehicleSelection");
  const std::vector<int>& p = garage().carPrice;
  ASSERT_EQ(p.size(), 5u);
  EXPECT_EQ(p[0], 0);
  // The bars divide by the last price, so it has to be the highest for the shares to stay at or
  // below one.
  for (size_t i = 1; i < p.size(); ++i) EXPECT_GT(p[i], p[i - 1]) << "dearer cars are better";
  // The first three levels pay 450 + 550 + 700: the second car comes after about three levels.
  EXPECT_LE(p[1], 1700) << "the second car after about three levels";
}

TEST_F(GarageTest, BrowsingWrapsAroundBothWays) {
  start("VehicleSelection");
  const int cars = int(garage().Cars.size());
  // Taken after the start, so only the clicks made by browsing are counted.
  const int v0 = voices();
  // With five cars the steps show 1, 2, 3, 4 and then 0 again, so the last press is the one that
  // wraps.
  for (int step = 1; step <= cars; ++step) {
    garage().right();
    EXPECT_EQ(shown_car(), step % cars);
    EXPECT_EQ(garage().index, step % cars);
  }
  EXPECT_EQ(voices() - v0, cars) << "one click per press";
  garage().left();
  EXPECT_EQ(shown_car(), cars - 1) << "left of car 0 is the last car";
  EXPECT_FALSE(shows_owned());
  EXPECT_TRUE(logs.contains("Car Is Locked"));
  EXPECT_EQ(get<Text>(kRoot + "/Model").text(), garage().carModels[size_t(cars - 1)]);
  garage().left();
  EXPECT_EQ(shown_car(), cars - 2);
}

TEST_F(GarageTest, BarsScaleByTheLastPriceAndFillAtMostFull) {
  open("VehicleSelection");
  // Replaced before the first frame, to give round shares: 2000 of 5000 is 0.4, and 0.4 times 1.2
  // makes the speed bar 0.48.
  garage().carPrice = {0, 400, 2000, 4000, 5000};
  world.step();
  garage().CurrentIndex(2);  // 40% of the last price
  expect_bars({0.48f, 0.32f, 0.2f, 0.28f});
  EXPECT_TRUE(logs.contains("Temp 0.4"));
  garage().CurrentIndex(4);
  expect_bars({1.0f, 0.8f, 0.5f, 0.7f});  // the speed bar's 1.2 shows full
}

TEST_F(GarageTest, ALastPriceOfZeroGivesEmptyBarsInsteadOfADivisionByZero) {
  open("VehicleSelection");
  // Car 1 would need 300 divided by 0; the share is taken as 0 instead, and all four bars stay
  // empty.
  garage().carPrice = {0, 300, 0, 0, 0};
  world.step();
  garage().right();
  expect_bars({0, 0, 0, 0});
  EXPECT_TRUE(logs.contains("Temp 0"));
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(GarageTest, BuyingWithExactlyThePriceLeavesNothingAndShowsTheCarFirstNextTime) {
  open("VehicleSelection");
  // Exactly the price, so a comparison that demanded more cash than the price would fail here.
  prefs->set_int(keys::kCash, price(1));
  world.step();
  garage().right();
  ASSERT_FALSE(shows_owned());
  ASSERT_TRUE(press(kRoot + "/Buy"));

  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(prefs->get_int(keys::kCash, -1), 0);
  EXPECT_EQ(prefs->get_int(keys::Car(1)), 1);
  EXPECT_EQ(prefs->get_int(keys::kLastUnlocked), 1);
  EXPECT_FALSE(prefs->has_pending()) << "the purchase is flushed at once";
  EXPECT_TRUE(shows_owned());
  EXPECT_EQ(garage().AvailableCash, 0);
  EXPECT_EQ(get<Text>(kRoot + "/Cash/Amount").text(), "0");
  EXPECT_FALSE(active(kRoot + "/NotEnoughCash"));

  // A fresh start takes the car to show from kLastUnlocked, which the purchase set to 1.
  start("VehicleSelection");
  EXPECT_EQ(garage().index, 1);
  EXPECT_EQ(shown_car(), 1);
  EXPECT_TRUE(shows_owned());
}

TEST_F(GarageTest, NotEnoughCashShowsThePanelAndChangesNothing) {
  open("VehicleSelection");
  // One short of the price, the nearest amount that must be refused.
  prefs->set_int(keys::kCash, price(2) - 1);
  world.step();
  garage().right();
  garage().right();
  ASSERT_TRUE(press(kRoot + "/Buy"));

  EXPECT_TRUE(logs.contains("Not Enough Money"));
  EXPECT_TRUE(active(kRoot + "/NotEnoughCash"));
  EXPECT_EQ(prefs->get_int(keys::kCash), price(2) - 1);
  // Asks for the key rather than its value, since a refused purchase must not even write a 0.
  EXPECT_FALSE(prefs->has_key(keys::Car(2)));
  EXPECT_FALSE(prefs->has_key(keys::kLastUnlocked));
  EXPECT_FALSE(shows_owned());

  ASSERT_TRUE(press(kRoot + "/NotEnoughCash/Window/Close"));
  EXPECT_FALSE(active(kRoot + "/NotEnoughCash"));
}

TEST_F(GarageTest, BuyingACarAlreadyOwnedChargesNothing) {
  open("VehicleSelection");
  prefs->set_int(keys::kCash, 10000);
  prefs->set_int(keys::Car(3), 1);
  prefs->set_int(keys::kLastUnlocked, 1);
  world.step();
  // Car 3 is owned through the preferences and car 0 since the first visit. Neither call may
  // charge or move kLastUnlocked away from 1.
  garage().BuytheCar(3);
  garage().BuytheCar(0);
  EXPECT_EQ(prefs->get_int(keys::kCash), 10000);
  EXPECT_EQ(prefs->get_int(keys::kLastUnlocked), 1);
  EXPECT_FALSE(active(kRoot + "/NotEnoughCash"));
}

TEST_F(GarageTest, AStoredCarBeyondTheGarageShowsTheLastCarAndIsKept) {
  struct Case {
    int stored;
    int shown;
  };
  // The number is brought into range for display only: 99 shows car 4, the last of five, and -3
  // shows car 0. The preference keeps what was stored.
  for (Case c : {Case{99, 4}, Case{-3, 0}, Case{2, 2}}) {
    SCOPED_TRACE(c.stored);
    prefs->set_int(keys::kLastUnlocked, c.stored);
    start("VehicleSelection");
    EXPECT_EQ(garage().index, c.shown);
    EXPECT_EQ(shown_car(), c.shown);
    EXPECT_EQ(prefs->get_int(keys::kLastUnlocked), c.stored);
  }
  EXPECT_EQ(world.error_count(), 0u);
}

TEST_F(GarageTest, PlayStoresTheCarShownAfterBrowsingAndOpensTheLoadingScreen) {
  prefs->set_int(keys::Car(2), 1);
  start("VehicleSelection");
  // Three steps right and one left pass through 1, 2, 3 and back to 2. Play must store the car on
  // show, not the furthest one reached, and car 2 is owned so that Play is offered.
  garage().right();
  garage().right();
  garage().right();
  garage().left();
  ASSERT_TRUE(press(kRoot + "/Play"));
  EXPECT_EQ(VehicleSelection::selectedVehicle, 2);
  EXPECT_EQ(scene_after_frame(), "Loading");
}

TEST_F(GarageTest, BackOpensTheLevelMap) {
  start("VehicleSelection");
  ASSERT_TRUE(press(kRoot + "/Back"));
  EXPECT_EQ(scene_after_frame(), "LevelSelection");
}

TEST_F(GarageTest, OwningEveryCarHidesTheExtraButton) {
  // Car 0 is owned from the first visit, so these three leave only car 4 unowned.
  for (int i = 1; i <= 3; ++i) prefs->set_int(keys::Car(i), 1);
  start("VehicleSelection");
  EXPECT_TRUE(active(kRoot + "/UnlockAll")) << "car 4 is still for sale";
  prefs->set_int(keys::Car(4), 1);
  start("VehicleSelection");
  EXPECT_FALSE(active(kRoot + "/UnlockAll"));
}

// "Unlock all" shows what the cars still for sale cost together and buys them all at once when
// the cash covers that; otherwise its panel says what is missing and nothing changes.
TEST_F(GarageTest, UnlockAllBuysEveryCarLeftForTheirPricesTogetherOrSaysWhatIsMissing) {
  prefs->set_int(keys::Car(2), 1);
  prefs->set_int(keys::kCash, 1000);
  start("VehicleSelection");
  int64_t left = 0;
  // Cars 0 and 2 are owned already, so their prices stay out of the sum.
  for (int car : {1, 3, 4}) left += price(car);
  const std::string label = get<Text>(kRoot + "/UnlockAll/Label").text();
  EXPECT_EQ(label, "Unlock all: " + std::to_string(left));

  ASSERT_TRUE(press(kRoot + "/UnlockAll"));
  EXPECT_TRUE(active(kRoot + "/NotEnoughCash"));
  EXPECT_EQ(get<Text>(kRoot + "/NotEnoughCash/Window/Body").text(),
            "It costs " + std::to_string(left) + " and you have 1000.\nWin more levels to earn the rest.");
  EXPECT_EQ(prefs->get_int(keys::kCash), 1000);
  EXPECT_EQ(prefs->get_int(keys::Car(1)), 0);

  ASSERT_TRUE(press(kRoot + "/NotEnoughCash/Window/Close"));
  // Written while the garage is open, with no restart before the press, so the purchase has to go
  // by the stored cash and not by the 1000 read at the start. The extra 5 is what must remain.
  prefs->set_int(keys::kCash, int(left) + 5);
  ASSERT_TRUE(press(kRoot + "/UnlockAll"));
  for (int car = 0; car < 5; ++car) EXPECT_EQ(prefs->get_int(keys::Car(car)), 1) << "car " << car;
  EXPECT_EQ(prefs->get_int(keys::kCash), 5);
  EXPECT_EQ(prefs->get_int(keys::kLastUnlocked), 4);
  EXPECT_EQ(shown_car(), 4) << "the garage shows the last car bought";
  EXPECT_TRUE(shows_owned());
  EXPECT_EQ(get<Text>(kRoot + "/Cash/Amount").text(), "5");
  EXPECT_FALSE(active(kRoot + "/UnlockAll")) << "nothing is left for sale";
}

TEST_F(GarageTest, TheGaragePlaysAtTheMenuVolumes) {
  prefs->set_int(keys::kStartSoundVolume, 1);
  // A stored volume of 0 is a real choice and must not be taken for a missing one, which would
  // give a default as the music does below.
  prefs->set_float(keys::kSoundVolume, 0.0f);
  start("VehicleSelection");
  EXPECT_FLOAT_EQ(get<AudioSource>(kRoot).volume(), 0.0f);
  EXPECT_FLOAT_EQ(get<AudioSource>("Main Camera").volume(), 0.5f);
}

TEST_F(GarageTest, TheTurntableSpinsAtItsSpeedAboutItsForwardAxis) {
  start("VehicleSelection");
  Transform& turntable = at("Turntable").transform();
  // Both axes are copied before time runs. Forward must stay where it is, as the axis of the spin,
  // while right sweeps round it and gives the angle.
  const Vec3 axis = turntable.forward();
  const Vec3 side = turntable.right();
  const float speed = float(garage().RotationSpeed);
  ASSERT_GT(speed, 0);
  world.run_seconds(1.0);
  EXPECT_NEAR(turntable.forward().x, axis.x, 1e-4);
  EXPECT_NEAR(turntable.forward().y, axis.y, 1e-4);
  EXPECT_NEAR(turntable.forward().z, axis.z, 1e-4);
  const Vec3 now = turntable.right();
  // Rounding can push the product of two unit vectors slightly past 1, where acos gives no number,
  // hence the clamp.
  const float dot = std::clamp(now.x * side.x + now.y * side.y + now.z * side.z, -1.0f, 1.0f);
  // acos yields 0 to 180 degrees, so this measures the size of the turn but not its direction, and
  // holds for speeds up to 180 degrees a second.
  EXPECT_NEAR(std::acos(dot) * 180.0f / 3.14159265f, speed, 1.0f) << "degrees in a second";
}

}  // namespace
}  // namespace nr::game::test
