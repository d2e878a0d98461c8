// The soldier's shots on the weapon range: the firing gates, the beat of automatic fire on the
// audio clock, the trigger modes, spread, hits by layer and surface, reloads, shells and smoke.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/physics/collider.h"
#include "engine/physics/raycast_hit.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/renderer.h"
#include "engine/time/clock.h"
#include "kits/fps/arrow_projectile.h"
#include "kits/fps/breakable_object.h"
#include "kits/fps/camera_control.h"
#include "kits/fps/mouse_look.h"
#include "kits/fps/damage_receiver.h"
#include "kits/fps/falling_target.h"
#include "kits/fps/grenade_projectile.h"
#include "kits/fps/object_pool.h"
#include "kits/fps/weapon_effects.h"
#include "tests/game/combat/weapon_range_fixture.h"

namespace nr::game::test {
namespace {

// Drives the soldier's weapons two ways: through the player's keys and pointer, or by calling a
// weapon's own methods inside the world's guard. A test puts the weapon into a known state, lets
// simulated time run, and compares ammo, counters and objects with values read beforehand. Set-up
// loads the range and waits, so the rifle is ready when a test begins. Time moves only when a test
// steps or runs the world, so a check made right after a direct call sees the state before the
// next frame. Public weapon fields are changed freely, and tests that loop over cases must restore
// or reset them for the next case.
class Firing : public WeaponRange {
 protected:
  void SetUp() override {
    WeaponRange::SetUp();
    // Lets the first weapon's draw pass, since a weapon still being drawn refuses to fire.
    run(2.5);
  }
  // Slots count from 0 but the number keys from 1, so slot 2 is key "3". The second that follows
  // covers the change and the draw. A failed ASSERT here ends this helper, not the test that
  // called it.
  void draw(int slot) {
    tap(std::to_string(slot + 1));
    run(1.0);
    ASSERT_EQ(inv->currentWeapon, slot);
  }
  void hold_fire(double seconds) {
    input->press_pointer();
    run(seconds);
    input->release_pointer();
    // One more frame with the pointer up, so the weapon sees the release and the next call counts
    // as a new press.
    world->step();
  }
  // Calls Fire directly, past the trigger handling, and tells from the shot counter whether the
  // shot got through. It does not step the world, so the caller can look at the effects of the
  // shot before they move or fade.
  bool fire_now(WeaponBehavior& w) {
    const int before = w.shots_fired();
    world->guarded(&w, "test", [&] { w.Fire(); });
    return w.shots_fired() > before;
  }
  WeaponEffects& fx() const { return *comp<WeaponEffects>("Soldier/Body"); }
  ObjectPool& pool() const { return *comp<ObjectPool>("Soldier/EffectPools"); }
};

// Each row closes one gate on a rifle that could otherwise fire. The shot must be refused and the
// clip must stay as it was.
TEST_F(Firing, EachGateOfFireRefusesTheShot) {
  struct Row {
    const char* name;
    std::function<void(WeaponBehavior&)> set;
  };
  const Row rows[] = {
      {"an empty clip", [&](WeaponBehavior& w) { w.bulletsLeft = 0; }},
      {"a single shot already fired for this press", [&](WeaponBehavior& w) { w.semiAuto = w.semiState = true; }},
      {"the view being turned", [&](WeaponBehavior&) { comp<CameraControl>("Soldier/Body/FPSCamera")->rotating = true; }},
      {"under water", [&](WeaponBehavior& w) { walker->holdingBreath = true, w.fireableUnderwater = false; }},
      {"a magazine reload running", [&](WeaponBehavior&) { sights->reloading = true; }},
      {"the sprint pose", [&](WeaponBehavior& w) { w.canShoot = false; }},
      {"a change of weapon", [&](WeaponBehavior&) { inv->switching = true; }},
      {"recovering from a sprint", [&](WeaponBehavior& w) { w.recoveryTime = now(); }},
      {"still being drawn", [&](WeaponBehavior& w) { w.startTime = now(); }},
      {"the last shot too recent", [&](WeaponBehavior& w) { w.lastFireTime = AudioSystem::clock(*world) - 0.01; }},
  };
  WeaponBehavior& rifle = weapon(0);
  ASSERT_TRUE(fire_now(rifle)) << "the rifle fires with nothing in the way";
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Half a second clears the gap after the previous shot, so only the row's own gate can refuse
    // this one.
    run(0.5);
    // The clip is filled before the row's change, so the empty-clip row can still set it to 0. The
    // count to compare is read after the change: 0 for that row, 20 for the others.
    rifle.bulletsLeft = 20;
    r.set(rifle);
    const int left = rifle.bulletsLeft;
    EXPECT_FALSE(fire_now(rifle));
    EXPECT_EQ(rifle.bulletsLeft, left);
    // Back to a weapon that may fire.
    rifle.semiAuto = rifle.semiState = false;
    // Every field that a row may touch is put back. One left closed would refuse the later rows
    // too, and they would pass without testing their own gate.
    comp<CameraControl>("Soldier/Body/FPSCamera")->rotating = false;
    walker->holdingBreath = false;
    rifle.fireableUnderwater = true;
    sights->reloading = false;
    rifle.canShoot = true;
    inv->switching = false;
    // A time of -10 lies well before the start of the world, so neither the recovery nor the draw
    // can still be running.
    rifle.recoveryTime = rifle.startTime = -10;
    rifle.lastFireTime = 0;
  }
  run(0.5);
  EXPECT_TRUE(fire_now(rifle)) << "and fires again once nothing is in the way";
}

// Two refused shots add a single click: the first sets waterFireState, and while that is set the
// second stays silent.
TEST_F(Firing, UnderWaterAWeaponThatCannotFireClicksOnce) {
  WeaponBehavior& rifle = weapon(0);
  walker->holdingBreath = true;
  rifle.cantFireState = true;
  rifle.fireableUnderwater = false;
  const int clicks = rifle.clicks();
  EXPECT_FALSE(fire_now(rifle));
  EXPECT_FALSE(fire_now(rifle));
  EXPECT_EQ(rifle.clicks(), clicks + 1);
  EXPECT_TRUE(rifle.waterFireState);
}

// The report start samples of a held rifle, found in the mixed output: the report is a short tick
// so starts are plain to see.
class Beat : public Firing, public ::testing::WithParamInterface<double> {
 protected:
  // Returns the positions, in sample frames, where a report begins in the mixed output. The
  // rifle's sound is swapped for a steady tick of 40 samples, under 1 ms at 44100 Hz, so reports
  // cannot run into each other and hide a start.
  std::vector<size_t> onsets(double hold) {
    AudioSystem& audio = *AudioSystem::of(*world);
    audio.library().add(AudioClip::make("tick", 1, 44100, std::vector<float>(40, 0.5f)));
    std::vector<float> heard;
    // The sink gets interleaved stereo, two floats a frame. It writes into a local vector by
    // reference, so it has to be taken off the device before this method returns.
    audio.device_as<HeadlessAudioDevice>()->set_sink(
        [&](const float* s, size_t frames) { heard.insert(heard.end(), s, s + 2 * frames); });
    weapon(0).fireSnd = "tick";
    // The test parameter is a frame rate: 60 makes each simulated frame last 1/60 s.
    static_cast<SimulatedClock&>(world->clock()).set_frame_seconds(1.0 / GetParam());
    hold_fire(hold);
    audio.device_as<HeadlessAudioDevice>()->set_sink({});
    std::vector<size_t> out;
    bool loud = false;
    for (size_t i = 0; i < heard.size() / 2; ++i) {
      // Only the first channel is read. The tick holds one level and does not cross zero, so it
      // gives one rise above the threshold and not several.
      const bool now = std::abs(heard[2 * i]) > 0.05f;
      // Only the step from quiet to loud counts; the loud samples after it belong to the same
      // report.
      if (now && !loud) out.push_back(i);
      loud = now;
    }
    return out;
  }
};

// The gap must hold to within one sample, while a frame at 60 per second is 735 samples long.
// Reports started on frame boundaries would miss that, so this shows that they are placed on the
// audio clock, whatever the frame rate.
TEST_P(Beat, AHeldRifleReportsExactlyFireRateApart) {
  const std::vector<size_t> at = onsets(1.0);
  ASSERT_GE(at.size(), 8u);
  const double beat = double(weapon(0).fireRate) * 44100;
  // Starts at 2, which leaves the gap between the first two reports out of the check.
  for (size_t i = 2; i < at.size(); ++i) EXPECT_NEAR(double(at[i] - at[i - 1]), beat, 1.0) << "report " << i;
}

INSTANTIATE_TEST_SUITE_P(FrameRates, Beat, ::testing::Values(60.0, 144.0));

using SlowFrames = Beat;
// Here a shot may come early, down to 0.8 of fireRate, or up to one frame late. With a fireRate of
// 0.1 s at 30 frames a second, the gap may lie between 0.08 s and about 0.133 s. The extra
// millisecond allows for rounding.
TEST_P(SlowFrames, FramesWiderThanTheWindowRestartTheBeatAtEachShot) {
  const std::vector<size_t> at = onsets(1.0);
  ASSERT_GE(at.size(), 6u);
  for (size_t i = 1; i < at.size(); ++i) {
    const double gap = double(at[i] - at[i - 1]) / 44100;
    EXPECT_GE(gap, 0.8 * weapon(0).fireRate - 1e-3);
    EXPECT_LE(gap, weapon(0).fireRate + 1.0 / GetParam() + 1e-3) << "each shot on the first frame it may";
  }
}

INSTANTIATE_TEST_SUITE_P(ThirtyFrames, SlowFrames, ::testing::Values(30.0));

// With the device stalled, the weapon must notice that the audio clock stands still and time its
// shots by the game clock. The audioDisabled flag shows that this path was taken.
TEST_F(Firing, WithTheAudioClockStalledShotsKeepTheirGapInGameTime) {
  AudioSystem::of(*world)->device_as<HeadlessAudioDevice>()->set_stalled(true);
  run(2.5);  // the clock is sampled every 2 s
  WeaponBehavior& rifle = weapon(0);
  std::vector<float> shots;
  input->press_pointer();
  // Steps one frame at a time so that each shot can be stamped with the game time of its frame.
  for (int i = 0; i < 90; ++i) {
    const int before = rifle.shots_fired();
    world->step();
    if (rifle.shots_fired() > before) shots.push_back(now());
  }
  input->release_pointer();
  EXPECT_TRUE(rifle.audioDisabled);
  ASSERT_GE(shots.size(), 8u);
  for (size_t i = 1; i < shots.size(); ++i) EXPECT_GE(shots[i] - shots[i - 1], 0.8f * rifle.fireRate - 1e-4f);
}

// Counts the shots that a number of presses of a given length produce. The rifle's six shots in
// 0.55 s fit a gap of about 0.1 s: one at once, then at 0.1, 0.2, 0.3, 0.4 and 0.5 s.
TEST_F(Firing, TriggerModesTurnTheFireInputIntoShots) {
  struct Row {
    const char* name;
    int slot;
    bool burst;
    int presses;
    double hold;
    int shots_min, shots_max;
  };
  const Row rows[] = {
      {"automatic rifle held 0.55 s", 0, false, 1, 0.55, 6, 6},
      {"pistol held: one shot a press", 1, false, 1, 1.0, 1, 1},
      {"pistol pressed three times", 1, false, 3, 0.3, 3, 3},
      {"a burst of three, held", 0, true, 1, 1.0, 3, 3},
      {"two bursts", 0, true, 2, 0.6, 6, 6},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    draw(r.slot);
    WeaponBehavior& w = weapon(r.slot);
    w.burstFire = r.burst;
    w.burstShots = 3;
    // A full clip for each row, so the count is limited by the trigger mode and not by running
    // dry.
    w.bulletsLeft = w.bulletsPerClip;
    const int before = w.shots_fired();
    for (int p = 0; p < r.presses; ++p) {
      hold_fire(r.hold);
      // A rest between presses, so that the next one starts a new shot or burst and not a shot too
      // soon after the last.
      run(0.3);
    }
    const int fired = w.shots_fired() - before;
    EXPECT_GE(fired, r.shots_min);
    EXPECT_LE(fired, r.shots_max);
    EXPECT_EQ(w.bulletsLeft, w.bulletsPerClip - fired) << "a bullet a shot";
    w.burstFire = false;
  }
}

TEST_F(Firing, ASingleShotTriggerHeldThroughTheDrawFiresOnceTheWeaponIsReady) {
  // Fire held from the moment the weapon is asked for: the refused shots of the draw must not
  // spend the press.
  for (int slot : {1, 2}) {  // the pistol, the shotgun
    SCOPED_TRACE(kNames[slot]);
    // Goes back to the rifle first, so that asking for the slot is a real change with a draw to
    // wait through.
    draw(0);
    WeaponBehavior& w = weapon(slot);
    w.bulletsLeft = w.bulletsPerClip;
    const int before = w.shots_fired();
    // The helper for tapping a key is not used here, because the pointer must go down in the same
    // frame as the weapon key and stay down after that key is released.
    input->press_key(std::to_string(slot + 1));
    input->press_pointer();
    world->step();
    input->release_key(std::to_string(slot + 1));
    run(0.1);
    EXPECT_EQ(w.shots_fired(), before) << "still being drawn";
    run(2.0);
    EXPECT_EQ(w.shots_fired(), before + 1) << "one shot once drawn, and only one while held";
    input->release_pointer();
    world->step();
    hold_fire(0.2);
    EXPECT_EQ(w.shots_fired(), before + 2) << "a fresh press fires again";
    run(1.0);
  }
}

// Single fire halves the spread of 0.06 to 0.03, aiming cuts it to a third, 0.02, and crouching to
// three quarters, 0.045. Aimed and single together give 0.012, a fifth, which is not the product
// of the two factors (0.01).
TEST_F(Firing, SpreadNarrowsAimedSingleAndCrouched) {
  WeaponBehavior& rifle = weapon(0);
  rifle.shotSpread = 0.06f;
  rifle.fireModeSelectable = true;
  struct Row {
    bool zoomed, semi, crouched;
    float spread;
  };
  const Row rows[] = {{false, false, false, 0.06f}, {false, true, false, 0.03f}, {true, false, false, 0.02f},
                      {true, true, false, 0.012f},  {false, false, true, 0.045f}};
  for (const Row& r : rows) {
    SCOPED_TRACE(testing::Message() << "zoomed " << r.zoomed << " single " << r.semi << " crouched " << r.crouched);
    player->zoomed = r.zoomed;
    rifle.semiAuto = r.semi;
    walker->crouched = r.crouched;
    // No shots in a row yet, so growth from recoil cannot add to the row's spread.
    rifle.bulletsJustFired = 0;
    // Turned back into the weapon's own axes, the direction has the aim on z and the stray on x
    // and y. The stray may reach 1.2 times the spread: 0.072 for a spread of 0.06.
    const Vec3 local = rifle.object().transform().inverse_transform_direction(rifle.SprayDirection());
    EXPECT_FLOAT_EQ(rifle.shotSpreadAmt, r.spread);
    EXPECT_LE(std::abs(local.x), r.spread * 1.2f + 1e-5f);
    EXPECT_LE(std::abs(local.y), r.spread * 1.2f + 1e-5f);
    // The forward part stays at 1 whatever the stray. A unit vector leaning 0.06 to one side would
    // have a z of about 0.998 and fail this.
    EXPECT_NEAR(local.z, 1, 1e-4f);
  }
  // A recoil growth of 0 would divide by zero: it counts as 1, and the direction stays finite.
  rifle.useRecoilIncrease = true;
  rifle.aimDirRecoilIncrease = 0;
  rifle.viewKickIncrease = 0;
  // Twelve shots in a row bring the growth terms into play, which the zero settings above would
  // otherwise leave untested.
  rifle.bulletsJustFired = 12;
  EXPECT_TRUE(rifle.SprayDirection().is_finite());
  world->guarded(&rifle, "test", [&] { rifle.WeaponKick(); });
  EXPECT_TRUE(std::isfinite(comp<MouseLook>("Soldier/Body/FPSCamera")->recoilY));
}

TEST_F(Firing, AShotgunBlastSpendsOneShellAndCastsEightPellets) {
  draw(2);
  WeaponBehavior& shotgun = weapon(2);
  // The tracer count is a running total, so the blast is measured as the difference: eight more
  // for one shell less.
  const auto tracers = fx().tracers_shown();
  const int left = shotgun.bulletsLeft;
  ASSERT_TRUE(fire_now(shotgun));
  EXPECT_EQ(shotgun.bulletsLeft, left - 1);
  EXPECT_EQ(fx().tracers_shown(), tracers + 8) << "a tracer a pellet";
}

// A receiver that only records, for the explosive row (the explosive objects come later).
class StubExplosive : public Component, public DamageReceiver {
  NR_COMPONENT(StubExplosive, Component)
 public:
  DamageKind damage_kind() const override { return DamageKind::explosive; }
  // Adds the damage up, so a second, unwanted hit would show as twice the rifle's damage.
  void ApplyDamage(const Damage& d) override { taken += d.amount; }
  float taken = 0;
};
NR_REGISTER_COMPONENT(StubExplosive)

TEST_F(Firing, HitsDamageByLayerPushBodiesAndShowBySurface) {
  WeaponBehavior& rifle = weapon(0);
  // Builds the hit by hand and passes it straight to HitObject, so no aim or ray is involved. The
  // shot travels along +z and the normal faces back along -z, as on a surface facing the shooter.
  auto hit_on = [&](GameObject& o) {
    RaycastHit h;
    h.object = &o;
    h.collider = o.get_component<Collider>();
    h.rigidbody = o.get_component<Rigidbody>();
    h.point = o.transform().position();
    h.normal = {0, 0, -1};
    world->guarded(&rifle, "test", [&] { rifle.HitObject(h, {0, 0, 1}, false); });
  };
  FallingTarget& target = *comp<FallingTarget>("Targets/Target0");
  const float target_hp = target.hitPoints;
  hit_on(*obj("Targets/Target0"));
  EXPECT_FLOAT_EQ(target.hitPoints, target_hp - float(rifle.damage)) << "layer 0: the falling target";
  EXPECT_EQ(fx().last_surface(), WeaponEffects::Surface::wood);

  BreakableObject& crate = *comp<BreakableObject>("Targets/Crate");
  const float crate_hp = crate.hitPoints;
  Rigidbody& crate_body = *comp<Rigidbody>("Targets/Crate");
  hit_on(*obj("Targets/Crate"));
  EXPECT_FLOAT_EQ(crate.hitPoints, crate_hp - float(rifle.damage)) << "layer 1: the breakable";
  // The push shows in the velocity once physics has stepped. The wait is kept short so that
  // friction takes little of it. A force of 200, for example, would give 200 / 100 / 2 = 1 along
  // z.
  run(0.03);
  // force / 100 of momentum on a 2 kg crate, less what friction took since.
  EXPECT_NEAR(crate_body.velocity().z, float(rifle.force) / 100 / 2, 0.5f) << "pushed along the shot";

  GameObject& barrel = *obj("Targets/SteelPlate");
  StubExplosive& boom = barrel.add_component<StubExplosive>();
  const auto marks = fx().marks_left();
  hit_on(barrel);
  EXPECT_FLOAT_EQ(boom.taken, float(rifle.damage)) << "layer 0 with no target or breakable: the explosive";
  EXPECT_EQ(fx().last_surface(), WeaponEffects::Surface::metal);
  EXPECT_EQ(fx().marks_left(), marks + 1) << "a mark is left";

  // The same plate on another layer: the total damage stays at one hit's worth while the marks go
  // up by another one.
  barrel.set_layer(4);
  hit_on(barrel);
  EXPECT_FLOAT_EQ(boom.taken, float(rifle.damage)) << "other layers take no damage";
  EXPECT_EQ(fx().marks_left(), marks + 2) << "but still show the hit";
}

TEST_F(Firing, AtMostThreeFleshImpactsAShot) {
  WeaponBehavior& rifle = weapon(0);
  GameObject& dummy = *obj("Targets/Dummy");
  const auto impacts = fx().impacts_shown();
  const auto marks = fx().marks_left();
  // The limit is counted per shot in hitCount. HitObject is called directly here, so the test
  // starts the count itself; of five hits, three then show an impact.
  rifle.hitCount = 0;
  for (int i = 0; i < 5; ++i) {
    RaycastHit h;
    h.object = &dummy;
    h.collider = dummy.get_component<Collider>();
    h.point = dummy.transform().position();
    h.normal = {0, 0, -1};
    world->guarded(&rifle, "test", [&] { rifle.HitObject(h, {0, 0, 1}, false); });
  }
  EXPECT_EQ(fx().impacts_shown(), impacts + 3);
  EXPECT_EQ(fx().marks_left(), marks) << "flesh takes no marks";
}

TEST_F(Firing, AShotIntoWaterAlsoHitsWhatLiesUnderItsSurface) {
  WeaponBehavior& rifle = weapon(0);
  // Aim down at the trough from above it.
  GameObject& body = *obj("Soldier/Body");
  // Kinematic, so that gravity does not pull the soldier down from where the test puts him.
  body.get_component<Rigidbody>()->set_is_kinematic(true);
  body.transform().set_position({-5, 3.2f, 12});
  GameObject& cam = *obj("Soldier/Body/FPSCamera");
  // Just short of straight down. The step below lets the camera take up the pitch before the check
  // on its forward direction.
  comp<CameraControl>("Soldier/Body/FPSCamera")->pitch = 89.9f;
  // Without spread the bullet goes exactly where the camera points, which the small target under
  // the surface needs.
  rifle.shotSpread = 0;
  world->step();
  FallingTarget& sunk = *comp<FallingTarget>("Targets/SunkenTarget");
  const auto impacts = fx().impacts_shown();
  ASSERT_LT(cam.transform().forward().y, -0.99f);
  ASSERT_TRUE(fire_now(rifle));
  world->step();
  EXPECT_TRUE(sunk.fallen()) << "the second cast reaches the target in the water";
  EXPECT_EQ(fx().impacts_shown(), impacts + 1) << "only the surface shows an impact";
}

// A magazine moves what is missing, or what the reserve has: 10 + 20 = 30 leaves 100 of 120, but
// with 7 in reserve it ends at 17 and 0. Shells go in one by one: four fill the tube from 2 to 6
// and leave 20 of 24.
TEST_F(Firing, MagazineAndShellByShellReloads) {
  struct Row {
    const char* name;
    int slot, left, ammo;
    double wait;
    int left_after, ammo_after;
  };
  const Row rows[] = {
      {"a magazine with enough reserve", 0, 10, 120, 2.0, 30, 100},
      {"a magazine with 7 in reserve and 20 missing", 0, 10, 7, 2.0, 17, 0},
      {"shells: the first loads at once", 2, 2, 24, 0.1, 3, 23},
      {"shells: each further one a reload time later", 2, 2, 24, 1.1, 5, 21},
      {"shells: until the tube is full", 2, 2, 24, 3.0, 6, 20},
      {"shells: until the reserve runs out", 2, 2, 2, 3.0, 4, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    draw(r.slot);
    WeaponBehavior& w = weapon(r.slot);
    w.bulletsLeft = r.left;
    w.ammo = r.ammo;
    w.shootStartTime = -10;
    bool started = false;
    // The result is carried out of the guarded call through a captured variable, and the row goes
    // no further if the reload was refused.
    world->guarded(&w, "test", [&] { started = w.CheckForReload(); });
    ASSERT_TRUE(started);
    run(r.wait);
    EXPECT_EQ(w.bulletsLeft, r.left_after);
    EXPECT_EQ(w.ammo, r.ammo_after);
    // The counts are checked before this wait, because a short row is still loading: after 0.1 s
    // only one shell is in. The extra time lets the reload end before the next row.
    run(3.0);
    EXPECT_FALSE(sights->reloading) << "the reload ends";
  }
}

// Firing during a shell reload needs enough shells in the tube and a full reload time since the
// last one. The test meets first neither demand, then the shell count alone, then both.
TEST_F(Firing, AShotCutsAShellByShellReloadShort) {
  draw(2);
  WeaponBehavior& shotgun = weapon(2);
  shotgun.bulletsLeft = 2;
  shotgun.shootStartTime = -10;
  world->guarded(&shotgun, "test", [&] { shotgun.CheckForReload(); });
  run(0.2);
  ASSERT_TRUE(sights->reloading);
  ASSERT_EQ(shotgun.bulletsLeft, 3);
  EXPECT_FALSE(fire_now(shotgun)) << "too few shells in the tube to fire mid-reload";
  run(0.6);
  ASSERT_EQ(shotgun.bulletsLeft, 4);
  EXPECT_FALSE(fire_now(shotgun)) << "not before a reload time since the last shell";
  // Moving the time of the last shell back opens the second gate without running the world, which
  // could load a fifth shell.
  shotgun.reloadEndTime = now() - shotgun.reloadTime - 0.01f;  // the frame between two shells
  ASSERT_TRUE(fire_now(shotgun));
  EXPECT_EQ(shotgun.bulletsLeft, 3) << "the shot leaves mid-reload";
  EXPECT_FALSE(sights->reloading);
  EXPECT_EQ(shotgun.bulletsReloaded, 0);
  // Long enough for further shells to go in if the reload were still running, so an unchanged
  // count proves that it stopped.
  run(1.5);
  EXPECT_EQ(shotgun.bulletsLeft, 3) << "and no more shells go in";
}

TEST_F(Firing, AnUnknownPoolIndexSkipsTheShellWithOneLogLine) {
  WeaponBehavior& rifle = weapon(0);
  rifle.shellRBPoolIndex = 7;
  // Captures from before the first shot, so that one line is counted for the whole volley and not
  // one for each shot.
  log::LogCapture log;
  hold_fire(0.5);
  run(0.2);
  EXPECT_LT(rifle.bulletsLeft, 30) << "the shots still leave";
  EXPECT_EQ(pool().active_count(0), 0) << "no case flies";
  EXPECT_EQ(log.count("shellRBPoolIndex 7"), 1);
}

TEST_F(Firing, ShellsFlyFromThePoolAndGoBack) {
  WeaponBehavior& rifle = weapon(0);
  ObjectPool& p = pool();
  // The number of copies must not grow while cases fly, which shows that the pool hands out
  // existing ones and makes no more.
  const int copies = p.copies(0);
  hold_fire(0.35);
  run(0.05);
  EXPECT_GE(p.active_count(0), 3) << "a case a shot";
  EXPECT_EQ(p.copies(0), copies) << "all from the pool";
  GameObject* s = rifle.shell.get();
  ASSERT_TRUE(s);
  const Vec3 at = s->transform().position();
  run(0.2);
  EXPECT_GT(distance(at, s->transform().position()), 0.01f) << "flung out by the ejection";
  // Half a second beyond the lifetime, so that the last case thrown has also had time to return.
  run(rifle.shellDuration + 0.5);
  EXPECT_EQ(p.active_count(0), 0) << "back in the pool after their lifetime";
}

TEST_F(Firing, BarrelSmokeAfterAVolleyWaitsThenDrifts) {
  WeaponBehavior& rifle = weapon(0);
  ParticleEmitter& smoke = *rifle.barrelSmokeParticles;
  hold_fire(1.0);  // ten shots: more than the volley's eight
  EXPECT_TRUE(rifle.barrelSmokeActive);
  // Read with the trigger only just released. The smoke waits during the volley, so the count must
  // rise from here.
  const int during = smoke.particle_count();
  run(0.5);
  EXPECT_GT(smoke.particle_count(), during) << "the smoke drifts once the trigger rests";
  run(rifle.barrelSmokeDuration + 1);
  EXPECT_FALSE(rifle.barrelSmokeActive);
}

TEST_F(Firing, TheMuzzleFlashAndItsLightFlareAndFade) {
  WeaponBehavior& rifle = weapon(0);
  // No frame runs between the shot and the checks on the flash, so the light is still at its full
  // intensity of 8.
  ASSERT_TRUE(fire_now(rifle));
  ASSERT_TRUE(rifle.muzzleLightComponent);
  EXPECT_TRUE(rifle.muzzleRendererComponent->enabled());
  EXPECT_TRUE(rifle.muzzleLightComponent->enabled());
  EXPECT_FLOAT_EQ(rifle.muzzleLightComponent->intensity, 8);
  run(1.0);
  EXPECT_FALSE(rifle.muzzleRendererComponent->enabled()) << "faded out";
  EXPECT_FALSE(rifle.muzzleLightComponent->enabled());
}

TEST_F(Firing, TheKnifeAndTheOffhandStrikeHitWhatIsInReach) {
  // The dummy straight ahead, within reach.
  obj("Targets/Dummy")->transform().set_position({0, 1.0f, 1.3f});
  BreakableObject& dummy = *comp<BreakableObject>("Targets/Dummy");
  const float hp = dummy.hitPoints;
  tap("T");  // the rifle's off-hand strike
  run(0.6);
  WeaponBehavior& rifle = weapon(0);
  EXPECT_FLOAT_EQ(dummy.hitPoints, hp - rifle.offhandMeleeDamage);
  EXPECT_EQ(rifle.bulletsLeft, 30) << "a strike spends no bullet";
  draw(5);
  // Read again after the off-hand strike, so the knife's damage is measured on its own.
  const float before = dummy.hitPoints;
  hold_fire(0.1);
  run(0.5);
  EXPECT_FLOAT_EQ(dummy.hitPoints, before - float(weapon(5).damage)) << "the knife's swing";
}

TEST_F(Firing, AGrenadeHeldLongerFliesFartherOnAShorterFuse) {
  draw(4);
  WeaponBehavior& grenade = weapon(4);
  hold_fire(0.1);
  run(1.0);
  ASSERT_TRUE(grenade.projectile);
  GrenadeProjectile* quick = grenade.projectile->get_component<GrenadeProjectile>();
  ASSERT_TRUE(quick);
  // Fuse and force are copied as plain numbers, because the second throw overwrites the weapon's
  // force and may use the same pooled grenade again.
  const float quick_fuse = quick->fuseTimeAmt;
  const float quick_force = grenade.projectileForceAmt;
  run(2.0);
  // Holds half a second past the limit. The force must still end at projectileForce +
  // minimumProjForce exactly, so time beyond maxHoldTime adds nothing.
  hold_fire(grenade.maxHoldTime + 0.5);
  run(1.0);
  GrenadeProjectile* full = grenade.projectile->get_component<GrenadeProjectile>();
  EXPECT_NEAR(full->fuseTimeAmt, 0.2f, 1e-4f) << "a full hold leaves the shortest fuse";
  EXPECT_GT(quick_fuse, full->fuseTimeAmt);
  EXPECT_GT(grenade.projectileForceAmt, quick_force);
  EXPECT_FLOAT_EQ(grenade.projectileForceAmt, grenade.projectileForce + grenade.minimumProjForce);
  EXPECT_EQ(grenade.fireHoldMult, 0) << "the hold is cleared when the grenade leaves";
}

TEST_F(Firing, ThePickUpButtonShowsWhileSomethingUsableIsInReach) {
  GameObject& button = *obj("Soldier/PickUp");
  GameObject& crate = *obj("Targets/AmmoCrate");
  const Vec3 eye = obj("Soldier/Body/FPSCamera")->transform().position();
  struct Row {
    const char* name;
    Vec3 at;
    bool shown;
  };
  const Row rows[] = {
      {"off to the side", {-2.5f, 0.3f, 2}, false},
      {"straight ahead within reach", eye + Vec3{0, 0, 1.5f}, true},
      {"straight ahead out of reach", eye + Vec3{0, 0, 3}, false},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    crate.transform().set_position(r.at);
    frames(3);
    EXPECT_EQ(button.active_self(), r.shown);
  }
}

// The same key switches both ways, so the order of the loop matters: the light starts off, the
// first tap turns it on and the second off.
TEST_F(Firing, TheFlashLightSwitchesOnAndOffAndPointsAlongItsBase) {
  WeaponBehavior& rifle = weapon(0);
  ASSERT_TRUE(rifle.spot && rifle.point);
  for (bool on : {true, false}) {
    SCOPED_TRACE(on ? "on" : "off");
    const int clicks = rifle.clicks();
    tap("F");
    EXPECT_EQ(rifle.lightOn, on);
    EXPECT_EQ(rifle.spot->enabled(), on);
    EXPECT_EQ(rifle.point->enabled(), on);
    EXPECT_EQ(rifle.clicks(), clicks + 1) << "the switch clicks";
  }
  EXPECT_LT(distance(rifle.spot->object().transform().forward(), rifle.lightBaseObj->transform().forward()), 1e-4f);
}

TEST_F(Firing, TheWeaponRollsIntoEachStrafe) {
  WeaponBehavior& rifle = weapon(0);
  Transform& mesh = rifle.weaponMesh->transform();
  const float rest = mesh.local_euler_angles().z;
  // Brings the difference from rest into -180 to 180 degrees. A roll of -2 may read as 358, and
  // without this its sign would be wrong and the comparison of the two sides would fail.
  auto roll = [&] { return std::remainder(mesh.local_euler_angles().z - rest, 360.0f); };
  input->press_key("D");
  run(0.6);
  input->release_key("D");
  const float right = roll();
  input->press_key("A");
  // Twice as long as the first strafe, because the weapon must first roll back from the other side
  // before it leans this way.
  run(1.2);
  input->release_key("A");
  const float left = roll();
  EXPECT_GT(std::abs(right), 0.3f);
  EXPECT_LT(right * left, 0) << "the other way for the other side";
  EXPECT_TRUE(mesh.position().is_finite());
}

TEST_F(Firing, ARocketFliesFromThePoolAndStrikes) {
  draw(3);
  WeaponBehavior& launcher = weapon(3);
  // A launcher with no force of its own: the hold's share is taken whole, never 0 / 0.
  launcher.projectileForce = 0;
  ASSERT_TRUE(fire_now(launcher));
  ArrowProjectile* still = launcher.projectile->get_component<ArrowProjectile>();
  ASSERT_TRUE(still);
  EXPECT_TRUE(std::isfinite(still->velFactor));
  run(6.0);  // it bursts on its own at the end of its flight
  launcher.projectileForce = 40;
  launcher.ammo = 4;
  FallingTarget& target = *comp<FallingTarget>("Targets/Target1");
  target.hitPoints = 1000;
  ASSERT_TRUE(fire_now(launcher));
  ArrowProjectile& rocket = *launcher.projectile->get_component<ArrowProjectile>();
  // The rocket comes from a pool and may carry a count from an earlier flight, so one more strike
  // is expected and not exactly one.
  const int strikes = rocket.strikes();
  run(1.0);
  EXPECT_EQ(rocket.strikes(), strikes + 1);
  EXPECT_LT(target.hitPoints, 1000) << "the rocket hit the target ahead";
  EXPECT_FALSE(rocket.object().active_self()) << "back in the pool";
}

TEST_F(Firing, AGrenadeFuseEndsOnItsOwnExplosiveOrBackInThePool) {
  draw(4);
  WeaponBehavior& grenade = weapon(4);
  for (bool explosive : {true, false}) {
    SCOPED_TRACE(explosive ? "with an explosive" : "without one");
    hold_fire(0.1);
    run(0.8);
    ASSERT_TRUE(grenade.projectile);
    GameObject& thrown = *grenade.projectile;
    StubExplosive* boom = explosive ? &thrown.add_component<StubExplosive>() : nullptr;
    GrenadeProjectile& fuse = *thrown.get_component<GrenadeProjectile>();
    // Waits the whole fuse and a little more. Part of it has already burned, so this surely passes
    // the end.
    run(fuse.fuseTimeAmt + 0.2);
    if (boom) {
      EXPECT_GE(boom->taken, fuse.fatalDamage) << "fatal damage to its own explosive object";
      // Takes the stub off again, since the pool may hand the same grenade to the second pass,
      // which needs one without an explosive.
      world->destroy(*boom);
    } else {
      EXPECT_FALSE(thrown.active_self()) << "back in the pool";
    }
    run(1.0);
  }
}

// A round on the range: a magazine at a target, a reload, a grenade, and the knife on a dummy.
TEST_F(Firing, ARoundOnTheRange) {
  WeaponBehavior& rifle = weapon(0);
  FallingTarget& target = *comp<FallingTarget>("Targets/Target1");
  input->press_pointer();
  // Thirty rounds at about ten a second take some 3 s, so the clip is empty before the trigger is
  // released.
  run(3.5);
  input->release_pointer();
  EXPECT_EQ(rifle.bulletsLeft, 0) << "the magazine emptied";
  EXPECT_GE(target.times_knocked_down(), 1) << "the target went down";
  EXPECT_GT(fx().marks_left(), 0u);
  run(0.3);
  tap("R");
  run(rifle.reloadTime + 0.3);
  // The reload moves 30 rounds from the reserve into the empty clip, which leaves 90 of 120.
  EXPECT_EQ(rifle.bulletsLeft, 30);
  EXPECT_EQ(rifle.ammo, 90);

  draw(4);
  WeaponBehavior& grenade = weapon(4);
  const int grenades = grenade.ammo;
  hold_fire(0.5);
  run(0.8);
  ASSERT_TRUE(grenade.projectile);
  EXPECT_EQ(grenade.ammo, grenades - 1);
  const Vec3 from = obj("Soldier/Body")->transform().position();
  run(0.6);
  // It does not explode yet: the range's grenades carry no explosive object.
  EXPECT_GT(distance(grenade.projectile->transform().position(), from), 2.0f) << "thrown away from him";

  // The dummy comes into reach only now, after the shooting, because straight ahead it could stand
  // in the line of fire to the target.
  obj("Targets/Dummy")->transform().set_position({0, 1.0f, 1.3f});
  BreakableObject& dummy = *comp<BreakableObject>("Targets/Dummy");
  draw(5);
  const float hp = dummy.hitPoints;
  hold_fire(0.1);
  run(0.5);
  EXPECT_LT(dummy.hitPoints, hp) << "knifed";
}

}  // namespace
}  // namespace nr::game::test
