// AudioSystem: set-up of device, mixer and library, the listener, and the frame's audio work.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

namespace {
// Joins the mixer, the clip library and an output device into one service, with a headless device
// when none is given. Enabled sources and listeners put themselves on two lists; each frame
// after_update() places the sources around the last listener, then lets the device run its frame.
// Listener volume and pause are kept here and sent to the mixer together. Starts are noted in a
// fixed ring, which start() and dump_state() read.
std::unique_ptr<AudioDevice> or_headless(std::unique_ptr<AudioDevice> d) {
  return d ? std::move(d) : std::make_unique<HeadlessAudioDevice>();
}
}  // namespace

AudioSystem::AudioSystem(World& world, AudioSystemOptions options)
    : device_(or_headless(std::move(options.device))),
      mixer_(MixerConfig{device_->sample_rate(), options.max_channels, options.max_voices}),
      library_(options.clip_folder.empty() ? world.data_dir() + "/audio" : options.clip_folder) {
  sources_.reserve(256);
  if (options.preload) library_.preload_all();
  // Comes last, so the device meets a mixer already configured with its sample rate and a library
  // already preloaded.
  device_->start(mixer_);
}

AudioSystem::~AudioSystem() {
  // The device lets go of the mixer before the mixer goes.
  device_->stop();
}

AudioSystem* AudioSystem::of(const World& world) { return world.service<AudioSystem>(); }

double AudioSystem::clock(const World& world) {
  AudioSystem* s = of(world);
  return s ? s->dsp_time() : 0.0;
}

void AudioSystem::set_listener_volume(float volume) {
  if (!std::isfinite(volume)) {
    log::warn("listener volume {} ignored: it must be a number 0..1", volume);
    return;
  }
  listener_volume_ = std::clamp(volume, 0.0f, 1.0f);
  // set_master takes both values, so the unchanged one is sent along.
  lock_mixer()->set_master(listener_volume_, listener_paused_);
}

void AudioSystem::set_listener_paused(bool paused) {
  listener_paused_ = paused;
  lock_mixer()->set_master(listener_volume_, listener_paused_);
}

void AudioSystem::add_source(AudioSource& s) {
  if (s.registry_slot_ >= 0) return;
  s.registry_slot_ = int32_t(sources_.size());
  sources_.push_back(&s);
}

void AudioSystem::remove_source(AudioSource& s) {
  int32_t slot = s.registry_slot_;
  if (slot < 0 || size_t(slot) >= sources_.size() || sources_[size_t(slot)] != &s) return;
  // The last source fills the gap, so removal costs the same at any length but changes the order:
  // A, B, C without A becomes C, B, and C's slot becomes 0.
  AudioSource* moved = sources_.back();
  sources_[size_t(slot)] = moved;
  moved->registry_slot_ = slot;
  sources_.pop_back();
  // Must follow the slot change above, because moved is s itself when s was last.
  s.registry_slot_ = -1;
}

void AudioSystem::add_listener(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.push_back(&l);
}

void AudioSystem::remove_listener(AudioListener& l) {
  // Keeps the order of the rest, so when the latest listener leaves, the one enabled before it
  // becomes the ear again.
  listeners_.erase(std::remove(listeners_.begin(), listeners_.end(), &l), listeners_.end());
}

void AudioSystem::update_spatial() {
  bool any = false;
  // A source whose blend went back to 0 still counts while its old attenuation or pan remains, so
  // that one more pass resets them. A scene of plain sources never takes the lock here.
  for (AudioSource* s : sources_)
    if (s->spatial_blend_ > 0 || s->attenuation_ != 1 || s->spatial_pan_ != 0) {
      any = true;
      break;
    }
  if (!any) return;
  Vec3 ear{}, right = Vec3::right();
  const Vec3* ear_at = nullptr;
  if (!listeners_.empty()) {
    const Transform& t = listeners_.back()->object().transform();
    ear = t.position();
    right = t.right();
    ear_at = &ear;
  }
  // One lock covers the whole list, which is why the mixer is handed down to each source.
  MixerLock m(*this);
  for (AudioSource* s : sources_) s->update_spatial(ear_at, right, *m);
}

void AudioSystem::after_update(World& world) {
  // Runs before the device's frame, so that a headless mix uses this frame's positions.
  update_spatial();
  device_->frame(world.time());
}


void AudioSystem::note_start(const AudioClip& clip, bool one_shot, double dsp_time) {
  // Start 300 goes into slot 44, over start 44.
  starts_[start_count_ % kRecentStarts] = Start{&clip, dsp_time, one_shot};
  ++start_count_;
}

const AudioSystem::Start* AudioSystem::start(uint64_t n) const {
  // After 300 starts, numbers 44 to 299 can be read; 43 has been overwritten and 300 has not
  // happened.
  if (n >= start_count_ || start_count_ - n > kRecentStarts) return nullptr;
  return &starts_[n % kRecentStarts];
}

JsonValue AudioSystem::dump_state() const {
  JsonValue s = JsonValue::object();
  s.set("dsp_time", dsp_time());
  s.set("volume", double(listener_volume_));
  s.set("paused", listener_paused_);
  JsonValue playing = JsonValue::array();
  for (const AudioSource* src : sources_) {
    if (!src->is_playing()) continue;
    JsonValue p = JsonValue::object();
    p.set("source", src->object().path());
    // This is the source's own clip, even when only a one-shot is sounding.
    const AudioClip* c = src->resolved_clip();
    p.set("clip", c ? JsonValue(c->name()) : JsonValue());
    p.set("time", src->time());
    playing.push_back(std::move(p));
  }
  s.set("playing", std::move(playing));
  // The latest starts, oldest first: enough to see a volley or a jingle.
  JsonValue starts = JsonValue::array();
  // After 40 starts this lists 8 to 39. The limit of 32 is below the ring's size, so none of them
  // has been overwritten.
  const uint64_t first = start_count_ > 32 ? start_count_ - 32 : 0;
  for (uint64_t n = first; n < start_count_; ++n) {
    const Start& st = starts_[n % kRecentStarts];
    JsonValue e = JsonValue::object();
    e.set("clip", st.clip->name());
    e.set("at", st.dsp_time);
    e.set("one_shot", st.one_shot);
    starts.push_back(std::move(e));
  }
  s.set("starts", std::move(starts));
  return s;
}

}  // namespace nr
