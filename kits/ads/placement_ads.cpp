// PlacementAds: initialisation, per-placement loads and shows, results on a later frame.
#include "kits/ads/placement_ads.h"

#include <algorithm>

#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Simulates a network whose placements load by themselves. Initialisation starts a load for each
// configured placement, a load that does not fill is tried again, and closing an ad starts the
// next load for its placement. A show opens an overlay only when the placement is ready, and its
// result goes through report() to reach the game one frame later. The placement's state and load
// serial tie these steps together.
PlacementAds::PlacementAds(PlacementAdsSettings settings) : settings_(std::move(settings)) {}

// Queued callbacks hold copies of this shared pointer. They see false here and return before
// touching the destroyed object.
PlacementAds::~PlacementAds() { *alive_ = false; }

PlacementAds& PlacementAds::in(World& world) {
  if (auto* p = world.service<PlacementAds>()) return *p;
  return static_cast<PlacementAds&>(world.add_service(std::make_unique<PlacementAds>()));
}

void PlacementAds::frame_start(World& world) { scheduler_.step(world.time().unscaled_time); }

void PlacementAds::initialize(const std::string& game_id, bool test_mode) {
  scheduler_.record_call(fmt::format("initialize {} test_mode={}", game_id, test_mode));
  // A repeated call is logged but changes nothing, so the first accepted game id and test mode
  // stay. After an empty id neither flag is set, and a later call with a real one still works.
  if (initializing_ || initialized_) return;
  if (game_id.empty()) {
    log::warn("placement ads: cannot initialise without a game id");
    return;
  }
  game_id_ = game_id;
  test_mode_ = test_mode;
  initializing_ = true;
  scheduler_.after_frames(settings_.load_frames, [this, alive = alive_] {
    if (!*alive) return;
    initializing_ = false;
    initialized_ = true;
    scheduler_.record_event("initialized");
    // Loads start only now, so their wait comes on top of the start-up wait: with load_frames at
    // 3, a placement is ready about six frames after initialize().
    for (const std::string& p : settings_.placements) load(p, settings_.load_frames);
  });
}

void PlacementAds::load(const std::string& placement, int frames) {
  Placement& p = placements_[placement];
  p.state = Load::loading;
  // A newer load for the same placement raises the serial, and the older callback then finds a
  // mismatch and gives up.
  const uint64_t serial = ++p.serial;
  scheduler_.after_frames(frames, [this, alive = alive_, placement, serial] {
    if (!*alive) return;
    Placement& q = placements_[placement];
    if (q.serial != serial || q.state != Load::loading) return;
    // The fill is read when the load ends, so a change made during the wait still counts. The
    // first network settles it when the load starts.
    AdFill fill = settings_.fill_of(placement);
    if (fill == AdFill::fill) {
      q.state = Load::ready;
      scheduler_.record_event(placement + ".ready");
    } else {
      q.state = Load::waiting;
      scheduler_.record_event(placement + (fill == AdFill::no_fill ? ".no_fill" : ".load_error"));
      // There is no limit on retries, so a placement set to no_fill becomes ready by itself some
      // time after the setting returns to fill.
      load(placement, settings_.retry_frames);
    }
  });
}

bool PlacementAds::is_ready() const { return is_ready(settings_.default_placement); }

bool PlacementAds::is_ready(std::string_view placement) const {
  if (!initialized_) return false;
  // find() adds no entry, so asking about an unknown placement just answers false and leaves the
  // map unchanged.
  auto it = placements_.find(placement);
  return it != placements_.end() && it->second.state == Load::ready;
}

void PlacementAds::show() {
  const std::string placement = settings_.default_placement;
  scheduler_.record_call("show " + placement);
  if (!is_ready(placement)) return;  // nothing to show; the default show has no one to tell
  // The placement stays ready after this failure and can be shown once the setting is off.
  if (settings_.show_fails) {
    scheduler_.record_event(placement + ".show_failed");
    return;
  }
  open(placement, {});
}

void PlacementAds::show(std::string_view placement_id, ShowOptions options) {
  // The copy is needed because the callbacks made below outlive the caller's text.
  const std::string placement(placement_id);
  scheduler_.record_call("show " + placement + " with options");
  // A placement that is not ready and a forced failure look the same to the caller: failed, one
  // frame later and never from inside show().
  if (!is_ready(placement) || settings_.show_fails) {
    report(std::move(options.result_callback), ShowResult::failed, placement);
    return;
  }
  open(placement, std::move(options.result_callback));
}

void PlacementAds::open(const std::string& placement, std::function<void(ShowResult)> done) {
  // From here is_ready() answers false, so a second show of this placement fails until the next
  // load has filled.
  placements_[placement].state = Load::showing;
  const auto& rewarded = settings_.rewarded_placements;
  const bool is_rewarded = std::find(rewarded.begin(), rewarded.end(), placement) != rewarded.end();
  // A rewarded video needs a countdown above zero, because a reward_after of 0 is what an ad
  // without a reward uses.
  const double length = settings_.video_seconds > 0 ? settings_.video_seconds : 0.001;
  AdOverlay o;
  o.kind = is_rewarded ? AdOverlayKind::rewarded_video : AdOverlayKind::interstitial;
  o.label = "placement " + placement;
  o.unit = placement;
  o.rect = {0, 0, settings_.screen_width, settings_.screen_height};
  o.screen_width = settings_.screen_width;
  o.screen_height = settings_.screen_height;
  // An interstitial video has nothing to earn: no countdown, no reward.
  o.reward_after = is_rewarded ? length : 0;
  o.close_after = settings_.close_button_seconds;
  // Taken at opening, so changing the result setting does not alter an ad already on screen.
  const ShowResult ending = settings_.auto_result;
  // With a length of 5, a finished ending closes at 5.5, after the reward at 5. Skipped and failed
  // close at 2.5, before it.
  if (settings_.auto_close)
    o.closes_at = scheduler_.now() + (ending == ShowResult::finished ? length + 0.5 : length / 2);
  // The result follows how the video ended: watched to its end, or closed before it.
  auto watched = std::make_shared<bool>(false);
  // The flag is shared with on_close, which may run long after open() has returned.
  if (is_rewarded) o.on_reward = [watched] { *watched = true; };
  // An interstitial video counts as watched when it is closed after its length.
  const double opened = scheduler_.now();
  auto ended_by = [this, alive = alive_, opened, length, watched, is_rewarded] {
    // An interstitial opened at 10 with length 5 counts as watched when closed at 15 or later. The
    // tiny margin keeps rounding from turning an exact 15 into a skip.
    if (!is_rewarded && *alive && scheduler_.now() + 1e-9 >= opened + length) *watched = true;
  };
  o.on_close = [this, alive = alive_, placement, done = std::move(done), watched, ending, ended_by](bool by_user) {
    if (!*alive) return;
    // This must run before the result is chosen, since it may still set watched.
    ended_by();
    ShowResult r = *watched ? ShowResult::finished : ShowResult::skipped;
    // The configured failure applies only when the ad closes by itself. If the player closes it,
    // the result depends on how much was watched.
    if (!by_user && ending == ShowResult::failed) r = ShowResult::failed;
    report(done, r, placement);
    // This also ends the showing state, as load() sets the placement to loading.
    load(placement, settings_.load_frames);
  };
  scheduler_.open(std::move(o));
  scheduler_.record_event(placement + ".opened");
}

void PlacementAds::report(std::function<void(ShowResult)> done, ShowResult result, const std::string& placement) {
  // Waiting a frame means the game's callback does not run inside show() or the close. An empty
  // callback, as the default show passes, still leaves the result in the event log.
  scheduler_.after_frames(1, [this, alive = alive_, done = std::move(done), result, placement] {
    if (!*alive) return;
    scheduler_.record_event(placement + ".result " + to_string(result));
    if (done) done(result);
  });
}

bool PlacementAds::close_ad() {
  AdOverlay* top = scheduler_.top_full_screen();
  if (!top) return false;
  // Logged before the close for the same reason as in the first network: top may not survive it.
  scheduler_.record_call("close_ad " + top->label);
  return scheduler_.close(top->id, true);
}

JsonValue PlacementAds::dump_state() const {
  JsonValue j = JsonValue::object();
  j.set("initialized", initialized_);
  j.set("game_id", game_id_);
  j.set("test_mode", test_mode_);
  JsonValue ready = JsonValue::array();
  for (auto& [name, p] : placements_)
    if (p.state == Load::ready) ready.push_back(name);
  j.set("ready", std::move(ready));
  JsonValue calls = JsonValue::array();
  for (auto& c : scheduler_.calls()) calls.push_back(c);
  j.set("calls", std::move(calls));
  JsonValue events = JsonValue::array();
  for (auto& e : scheduler_.events()) events.push_back(e);
  j.set("events", std::move(events));
  j.set("overlays", scheduler_.overlays_json());
  return j;
}

}  // namespace nr
