// The soldier's weapons on the weapon range: set-up by weapon kind, the draw (silent in the
// level's first 2 s, short after an off-hand throw), readiness after sprinting, the reload rules,
// the fire-mode toggle, the empty click, the ammunition counter, drawing each weapon in turn and
// the off-hand throw cycle through the inventory.
#include <gtest/gtest.h>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "tests/game/combat/weapon_range_fixture.h"

namespace nr::game::test {
namespace {

// Puts the six weapons of one inventory through set-up, drawing, reloading and firing, with keys,
// buttons and simulated time as the input. Slots run from 0 to 5: rifle, pistol, shotgun, rocket
// launcher, grenade and knife. The inventory decides which weapon is in hand, while the weapon and
// the sights hold the state of a reload. Tests that need a normal draw first run 2.5 s, because
// draws in the level's first 2 s are silent and leave startTime at 0. Faulty data has to be set
// before the first frame if set-up is to correct it.
TEST_F(WeaponRange, SetUpNormalisesEachKind) {
  // Before the first frame: values a designer could get wrong.
  weapon(0).bulletsLeft = 50;    // more than a clip
  weapon(1).maxAmmo = -1;        // an upper bound below 0 counts as 0
  weapon(2).bulletsToReload = 0;  // a step of no shells counts as 1
  // Every slot is selected in turn so that each weapon becomes active and goes through its set-up.
  // The 0.5 s lets one selection finish before the next begins.
  for (int slot = 0; slot < 6; ++slot) {
    // Ends a selection still in progress, so that two of them never compete for the weapon in
    // hand.
    inv->stop_sequence("SelectWeapon");
    inv->start_sequence("SelectWeapon", inv->SelectWeapon(slot, false, false));
    run(0.5);
  }
  struct Row {
    int slot;
    float reduction;
    int bullets_left;
    float recovery;
  };
  const Row rows[] = {
      {0, 6.5f, 30, 0.4f},  // rifle: automatic
      {1, 3.5f, 12, 0.2f},  // pistol: single shots, the pistol's quick recovery
      {2, 2.0f, 6, 0.4f},   // shotgun: 8 pellets
      {3, 3.5f, 1, 0.4f},   // rocket launcher
      {5, 6.5f, 1, 0.4f},   // knife: a melee weapon starts with a full clip
  };
  // The grenade in slot 4 has no row, so its values are not checked here.
  for (const Row& r : rows) {
    SCOPED_TRACE(kNames[r.slot]);
    const WeaponBehavior& w = weapon(r.slot);
    EXPECT_FLOAT_EQ(w.muzzleFlashReduction, r.reduction);
    // The rifle was given 50 bullets and must come out with its clip size of 30.
    EXPECT_EQ(w.bulletsLeft, r.bullets_left);
    EXPECT_FLOAT_EQ(w.recoveryTimeAmt, r.recovery);
    EXPECT_FALSE(w.liquidMask.contains(18)) << "shots pass through water for the second cast";
    EXPECT_TRUE(w.bulletMask.contains(18));
    EXPECT_FLOAT_EQ(w.shootStartTime, -1);
  }
  EXPECT_EQ(weapon(1).ammo, 0);
  EXPECT_EQ(weapon(2).bulletsToReload, 1);
}

TEST_F(WeaponRange, TheFirstTwoSecondsDrawSilentlyThenDrawsPlayTheirReady) {
  run(1.0);
  inv->select_weapon(1);
  run(0.5);
  EXPECT_EQ(inv->currentWeapon, 1);
  EXPECT_FLOAT_EQ(weapon(1).startTime, 0) << "no draw in the level's first 2 s";
  // The clock now stands at 3.0 s, past the silent period, so the next selection is a full draw.
  run(1.5);
  inv->select_weapon(0);
  run(0.5);
  const WeaponBehavior& rifle = weapon(0);
  EXPECT_GT(rifle.startTime, 2.0f);
  EXPECT_FLOAT_EQ(rifle.readyTimeAmt, rifle.readyTime);
  EXPECT_TRUE(rifle.WeaponAnimationComponent->state("Ready")->enabled() ||
              rifle.WeaponAnimationComponent->state("Ready")->time() == 0)
      << "the ready clip played";
}

TEST_F(WeaponRange, TheOffhandThrowDrawsTheGrenadeAndComesBackQuickly) {
  run(2.5);
  input->press_key("G");
  frames(2);
  EXPECT_TRUE(inv->offhandThrowActive);
  EXPECT_TRUE(inv->pullGrenadeState);
  run(0.5);
  EXPECT_EQ(inv->currentWeapon, 4) << "the grenade in hand";
  EXPECT_FALSE(inv->displayingGrenade);
  input->release_key("G");
  // No grenade is really thrown in this test, so the flag that brings the old weapon back is set
  // by hand.
  inv->grenadeThrownState = true;  // the grenade's release sets it
  run(0.2);
  // The return is not immediate: the grenade is still in hand after 0.2 s and the rifle is back by
  // 0.8 s.
  EXPECT_EQ(inv->currentWeapon, 4);
  run(0.6);
  EXPECT_EQ(inv->currentWeapon, 0) << "back to the rifle";
  EXPECT_FALSE(inv->offhandThrowActive);
  const WeaponBehavior& rifle = weapon(0);
  // That is 0.24 s, where the ordinary draw in the test above uses the full readyTime.
  EXPECT_NEAR(rifle.readyTimeAmt, 0.6f * 0.4f, 1e-5f) << "a draw after an off-hand throw is short";
  EXPECT_FALSE(rifle.isOffhandThrow);
}

TEST_F(WeaponRange, AWeaponKeyAbortsTheThrowAndCancelsThePull) {
  run(2.5);
  input->press_key("G");
  run(0.5);
  ASSERT_TRUE(inv->offhandThrowActive);
  weapon(4).fireHoldTimer = 1;  // the pull under way
  weapon(4).pullAnimState = true;
  // Key 2 is slot 1. G is still held at this point, so the weapon key has to win over a throw that
  // is being asked for.
  tap("2");
  EXPECT_FALSE(inv->offhandThrowActive);
  EXPECT_FALSE(inv->pullGrenadeState);
  EXPECT_EQ(weapon(4).fireHoldTimer, 0);
  EXPECT_FALSE(weapon(4).pullAnimState);
  input->release_key("G");
  run(0.5);
  EXPECT_EQ(inv->currentWeapon, 1);
}

TEST_F(WeaponRange, SelectWeaponFourteenDrawsTheFirstWeapon) {
  run(2.5);
  inv->firstWeapon = 2;
  // kDrawFirstWeapon is not a slot but a request to look up firstWeapon, which is why slot 2 ends
  // up in hand.
  inv->start_sequence("SelectWeapon", inv->SelectWeapon(PlayerWeapons::kDrawFirstWeapon, false, false));
  run(0.5);
  EXPECT_EQ(inv->currentWeapon, 2);
  EXPECT_TRUE(obj(std::string(kWeapons) + "/Shotgun")->active_self());
}

TEST_F(WeaponRange, EachWeaponIsDrawnInTurnWithItsCounter) {
  run(2.5);
  // Clip and reserve for slots 0 to 3. The two empty strings only fill the array, as the counter
  // text is not compared for the grenade and the knife.
  const char* shown[6] = {"30 / 120", "12 / 48", "6 / 24", "1 / 4", "", ""};
  for (int slot = 0; slot < 6; ++slot) {
    SCOPED_TRACE(kNames[slot]);
    tap(std::to_string(slot + 1));
    run(0.6);
    EXPECT_EQ(inv->currentWeapon, slot);
    for (int other = 0; other < 6; ++other)
      EXPECT_EQ(obj(std::string(kWeapons) + "/" + kNames[other])->active_self(), other == slot);
    if (slot < 4) {
      EXPECT_EQ(counter().shown(), shown[slot]);
    }
    // The rifle is left out because it is in hand before the first key is pressed, so key 1 need
    // not start a new draw.
    if (slot > 0) {
      EXPECT_GT(weapon(slot).startTime, 2.0f) << "drawn with its ready clip";
    }
  }
  EXPECT_FLOAT_EQ(counter().horizontalOffsetAmt, 5.0f) << "the knife's counter moves aside";
  // The wheel and the shoulders cycle, skipping the grenade.
  tap("Wheel Down");
  run(0.5);
  EXPECT_EQ(inv->currentWeapon, 0);
  // The button is down for exactly one step, so it counts as a single press and moves one weapon
  // back, from 0 round to 5.
  input->press_pad_button("leftshoulder");
  world->step();
  input->release_pad_button("leftshoulder");
  run(0.5);
  EXPECT_EQ(inv->currentWeapon, 5);
  tap("Wheel Up");
  run(0.5);
  // One step up from the knife in slot 5 would be slot 4, so landing on 3 shows the skip.
  EXPECT_EQ(inv->currentWeapon, 3) << "the grenade is thrown with the off hand, never cycled to";
}

TEST_F(WeaponRange, SprintingLowersTheWeaponAndItRecoversOnStopping) {
  run(2.5);
  WeaponBehavior& rifle = weapon(0);
  input->press_key("W");
  input->press_key("Left Shift");
  run(1.0);
  ASSERT_TRUE(walker->sprintActive);
  EXPECT_FALSE(rifle.canShoot);
  EXPECT_FALSE(rifle.sprintState);
  EXPECT_TRUE(rifle.sprintAnimState) << "the sprint pose is shown";
  input->release_key("Left Shift");
  input->release_key("W");
  run(0.3);
  EXPECT_TRUE(rifle.canShoot);
  EXPECT_TRUE(rifle.sprintState);
  // The stamp is made at some moment in the 0.3 s since the keys were released, hence the
  // tolerance of 0.35.
  EXPECT_NEAR(rifle.recoveryTime, now(), 0.35f) << "raising stamps the recovery time";
  EXPECT_FALSE(rifle.sprintAnimState);
}

TEST_F(WeaponRange, ReloadsStartOrAreRefusedByTheRules) {
  run(2.5);
  WeaponBehavior& rifle = weapon(0);
  struct Row {
    const char* name;
    // Each set function puts the rifle and the sights into the state its row names. It captures
    // nothing, so a plain function pointer can hold it.
    void (*set)(WeaponBehavior&, Ironsights&);
    bool starts;
  };
  const Row rows[] = {
      {"a part-empty clip", [](WeaponBehavior& w, Ironsights&) { w.bulletsLeft = 10; }, true},
      {"a full clip", [](WeaponBehavior& w, Ironsights&) { w.bulletsLeft = 30; }, false},
      {"no reserve", [](WeaponBehavior& w, Ironsights&) { w.bulletsLeft = 10, w.ammo = 0; }, false},
      {"no reloading", [](WeaponBehavior& w, Ironsights&) { w.bulletsLeft = 10, w.doReload = false; }, false},
      {"already reloading", [](WeaponBehavior& w, Ironsights& s) { w.bulletsLeft = 10, s.reloading = true; }, false},
      {"just fired", [](WeaponBehavior& w, Ironsights&) { w.bulletsLeft = 10, w.shootStartTime = 1e9f; }, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // The rows share one rifle, so whatever an earlier row changed is put back first. bulletsLeft
    // is not reset because every row sets it.
    rifle.stop_sequence("Reload");
    rifle.ammo = 120;
    rifle.doReload = true;
    rifle.shootStartTime = -1;
    sights->reloading = false;
    // The row named "just fired" puts the last shot far in the future, so the time since that shot
    // cannot become long enough for a reload.
    r.set(rifle, *sights);
    const int before = rifle.bulletsLeft;
    bool started = false;
    world->guarded(&rifle, "test", [&] { started = rifle.CheckForReload(); });
    EXPECT_EQ(started, r.starts);
    if (r.starts) {
      EXPECT_TRUE(sights->reloading);
      run(rifle.reloadTime + 0.1);
      EXPECT_EQ(rifle.bulletsLeft, 30);
      // Only the missing bullets leave the reserve: with 10 in the clip, 20 are moved and 120
      // becomes 100.
      EXPECT_EQ(rifle.ammo, 120 - (30 - before));
      EXPECT_FALSE(sights->reloading);
    }
  }
}

TEST_F(WeaponRange, TheReloadKeyGoesThroughTheMovementController) {
  run(2.5);
  WeaponBehavior& rifle = weapon(0);
  rifle.bulletsLeft = 3;
  tap("R");
  EXPECT_GE(walker->reload_requests(), 1);
  EXPECT_TRUE(sights->reloading);
  run(2.0);
  EXPECT_EQ(rifle.bulletsLeft, 30);
  // The clip needed 27 bullets, and 120 - 27 = 93.
  EXPECT_EQ(rifle.ammo, 93);
}

TEST_F(WeaponRange, AnEmptyClipReloadsItselfAndShellsLoadOneByOne) {
  run(2.5);
  tap("3");
  run(1.0);  // drawn and ready
  WeaponBehavior& shotgun = weapon(2);
  // No key is pressed after this; the empty clip alone must start the reload.
  shotgun.bulletsLeft = 0;
  frames(2);
  EXPECT_TRUE(sights->reloading);
  EXPECT_EQ(shotgun.bulletsLeft, 1) << "the first shell goes in at once";
  run(shotgun.reloadTime + 0.05);
  EXPECT_EQ(shotgun.bulletsLeft, 2);
  // Four shells are still missing, so five reload times leave one to spare. The reserve of 24 has
  // then given up 6.
  run(5 * shotgun.reloadTime);
  EXPECT_EQ(shotgun.bulletsLeft, 6);
  EXPECT_EQ(shotgun.ammo, 18);
  EXPECT_FALSE(sights->reloading);
}

TEST_F(WeaponRange, SprintingCancelsAReloadBeforeHalfWayWithNoBulletsMoved) {
  run(2.5);
  WeaponBehavior& rifle = weapon(0);
  rifle.bulletsLeft = 5;
  tap("R");
  ASSERT_TRUE(sights->reloading);
  input->press_key("W");
  input->press_key("Left Shift");
  run(0.5);
  EXPECT_FALSE(sights->reloading);
  // Bullets move only when a rifle reload completes, so a cancelled one must leave both the clip
  // and the reserve as they were.
  EXPECT_EQ(rifle.bulletsLeft, 5);
  EXPECT_EQ(rifle.ammo, 120);
}

TEST_F(WeaponRange, TheFireModeTogglesOncePerPress) {
  run(2.5);
  WeaponBehavior& rifle = weapon(0);
  ASSERT_FALSE(rifle.semiAuto);
  input->press_key("B");
  frames(5);
  EXPECT_TRUE(rifle.semiAuto) << "held for five frames, toggled once";
  // These are the values from the set-up table: 3.5 for single shots and 6.5 for automatic fire. A
  // toggle has to update the reduction along with the mode.
  EXPECT_FLOAT_EQ(rifle.muzzleFlashReduction, 3.5f);
  EXPECT_EQ(rifle.clicks(), 1);
  input->release_key("B");
  frames(2);
  tap("B");
  EXPECT_FALSE(rifle.semiAuto);
  EXPECT_FLOAT_EQ(rifle.muzzleFlashReduction, 6.5f);
  // The pistol's mode is fixed.
  tap("2");
  run(0.6);
  tap("B");
  EXPECT_TRUE(weapon(1).semiAuto);
}

TEST_F(WeaponRange, AnEmptyWeaponClicksOncePerPull) {
  run(2.5);
  WeaponBehavior& rifle = weapon(0);
  rifle.bulletsLeft = 0;
  // With the reserve empty too, no automatic reload can step in and replace the click.
  rifle.ammo = 0;
  input->press_pointer();
  frames(10);
  EXPECT_EQ(rifle.clicks(), 1);
  // Letting go arms the click again; without the release the second press would not be a new pull.
  input->release_pointer();
  frames(2);
  input->press_pointer();
  frames(2);
  EXPECT_EQ(rifle.clicks(), 2);
}

TEST_F(WeaponRange, TheChecksNameWhatAWeaponLacks) {
  std::vector<std::string> problems;
  weapon(0).check_data(problems);
  // The message is only evaluated when the check fails, so problems[0] is not read from an empty
  // list.
  EXPECT_TRUE(problems.empty()) << problems[0];
  // Only two sources on the holder; the shotgun's step set below 1; the grenade's count gone.
  GameObject& holder = *obj(kWeapons);
  world->destroy(*holder.get_components<AudioSource>().back());
  // destroy only marks the source, so the flush is needed before the check can count two.
  world->flush_destroys();
  // No frame runs between here and the check, so set-up has no chance to raise the 0 to 1 first.
  weapon(2).bulletsToReload = 0;
  weapon(4).grenadeCount = nullptr;
  problems.clear();
  weapon(2).check_data(problems);
  weapon(4).check_data(problems);
  auto has = [&](const std::string& what) {
    for (auto& p : problems)
      if (p.find(what) != std::string::npos) return true;
    return false;
  };
  EXPECT_TRUE(has("needs at least 3 audio sources, has 2"));
  EXPECT_TRUE(has("bulletsToReload: 0 is below 1"));
  EXPECT_TRUE(has("grenadeCount: not set"));
}

TEST_F(WeaponRange, AMissingLinkIsReportedNotACrash) {
  weapon(0).weaponMesh = nullptr;
  // The count is taken before the first frame, so only errors raised while running with the
  // missing mesh are counted.
  const size_t errors = world->error_count();
  run(0.5);
  EXPECT_GT(world->error_count(), errors);
  EXPECT_EQ(inv->currentWeapon, 0);
}

}  // namespace
}  // namespace nr::game::test
