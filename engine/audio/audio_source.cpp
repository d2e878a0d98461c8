// AudioSource: settings kept here, pushed to the source's mixer channel as they change; the
// clip and one-shots are voices on that channel.
#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr {

// Keeps a source's settings in fields and copies them to a mixer channel, which attach() claims at
// the first need. Setters change a field and push the whole set; update_spatial() adds the
// distance attenuation and pan each frame. Playback starts voices on that channel: main_ is the
// clip's own voice, while one-shots are left to the channel and end with it. Mixer access goes
// through the guard of lock_mixer(), so code that already holds one calls push(Mixer&) instead of
// push(), which locks for itself.
NR_REGISTER_COMPONENT(AudioSource)

void AudioSource::reflect(TypeBuilder<AudioSource>& t) {
  t.op("play", &AudioSource::play);
  t.op("stop", &AudioSource::stop);
  t.op("pause", &AudioSource::pause);
  t.op("unpause", &AudioSource::unpause);
  t.op("set_mute", &AudioSource::set_mute);
  t.op("set_loop", &AudioSource::set_loop);
  t.op("set_volume", &AudioSource::set_volume);
  t.op("set_pitch", &AudioSource::set_pitch);
}

AudioSource::~AudioSource() = default;

// ---------------------------------------------------------------- set-up

bool AudioSource::attach() {
  if (channel_) return true;
  // While no service is found each call looks again, so one added later is picked up.
  if (!system_) system_ = AudioSystem::of(world());
  if (!system_) {
    static bool told = false;  // a set-up mistake of the program, not of data: once is enough
    if (!told) log::error("AudioSource {}: this world has no audio service; sources stay silent", object().path());
    told = true;
    return false;
  }
  {
    // The block ends this guard before push() below takes the lock again.
    auto m = system_->lock_mixer();
    channel_ = m->add_channel();
  }
  if (!channel_) {
    if (!warned_voice_) log::error("AudioSource {}: no free audio channel; the source stays silent", object().path());
    warned_voice_ = true;
    return false;
  }
  // Settings changed before there was a channel reached only the fields, so the full set is sent
  // now.
  push();
  return true;
}

void AudioSource::awake() {
  // Designer values out of range are clamped, with a word naming the field.
  auto fix = [&](float& v, float lo, float hi, float def, const char* field) {
    // A finite value goes to the nearest bound (volume 1.5 becomes 1); NaN or infinity takes the
    // default instead.
    float c = std::isfinite(v) ? std::clamp(v, lo, hi) : def;
    // NaN differs from every number, so it is reported here too.
    if (c != v)
      log::warn("{} (AudioSource) {}: {} is outside {}..{}; {} is used", object().path(), field, v, lo, hi, c);
    v = c;
  };
  fix(volume_, 0, 1, 1, "volume");
  fix(pitch_, -3, 3, 1, "pitch");
  fix(pan_stereo_, -1, 1, 0, "pan_stereo");
  fix(spatial_blend_, 0, 1, 0, "spatial_blend");
  fix(min_distance_, 0.001f, 1e6f, 1, "min_distance");
  // This follows min_distance because the corrected minimum is the lower bound: with a minimum of
  // 10, a maximum of 5 becomes 10.
  fix(max_distance_, min_distance_, 1e6f, 500, "max_distance");
  if (!attach()) return;
  if (!clip_.empty() && !resolve(clip_))
    log::error("{} (AudioSource) clip: no audio clip \"{}\" ({})", object().path(), clip_.name(),
               system_->library().error(clip_.name()));
}

void AudioSource::on_enable() {
  if (!attach()) return;
  system_->add_source(*this);
  if (play_on_awake_ && resolve(clip_)) play();
}

void AudioSource::on_disable() {
  // This also drops the pause and any waiting start position, so the next enable begins afresh.
  stop();
  if (system_) system_->remove_source(*this);
}

void AudioSource::on_destroy() {
  if (system_) {
    // Does nothing for a source on_disable() has already taken off the list.
    system_->remove_source(*this);
    if (channel_) system_->lock_mixer()->remove_channel(channel_);
  }
  channel_ = {};
  main_ = {};
}

const AudioClip* AudioSource::resolve(const ClipRef& c) const {
  if (c.empty()) return nullptr;
  if (!system_) return c.get();
  return c.resolve(system_->library());
}

const AudioClip* AudioSource::resolved_clip() const { return resolve(clip_); }

bool AudioSource::ready(const char* what) {
  if (!attach()) return false;
  if (!is_active_and_enabled()) {
    if (!warned_inactive_)
      log::warn("AudioSource {}: {} ignored: the source is disabled or its object inactive", object().path(), what);
    warned_inactive_ = true;
    return false;
  }
  // on_enable() returns early when attach() fails, so such a source joins the list here, at its
  // first successful playback call.
  if (registry_slot_ < 0) system_->add_source(*this);  // the service came after the source
  return true;
}

// Takes the id Mixer::play returned; an empty one means no voice was given. The flag is shared
// with attach(), so a source that has reported a missing channel stays quiet here.
void AudioSource::refused(VoiceId v) {
  if (v || warned_voice_) return;
  log::warn("AudioSource {}: every voice is busy; a sound was dropped", object().path());
  warned_voice_ = true;
}

// Runs before the setters clamp, because std::clamp lets NaN through: both its comparisons are
// false. The old setting then stays in force.
bool AudioSource::usable(float v, const char* what) {
  if (std::isfinite(v)) return true;
  if (!warned_value_) log::warn("AudioSource {}: {} {} ignored: not a number", object().path(), what, v);
  warned_value_ = true;
  return false;
}

// ---------------------------------------------------------------- settings

void AudioSource::push() {
  if (!system_ || !channel_) return;
  auto m = system_->lock_mixer();
  push(*m);
}

// The caller must hold the mixer lock. Loop is absent because it belongs to the voice, not the
// channel.
void AudioSource::push(Mixer& m) {
  ChannelParams p;
  p.volume = volume_;
  p.pitch = pitch_;
  p.pan = pan_stereo_;
  p.spatial_blend = spatial_blend_;
  p.attenuation = attenuation_;
  p.spatial_pan = spatial_pan_;
  p.mute = mute_;
  p.paused = paused_;
  m.set_channel(channel_, p);
}

void AudioSource::set_clip(const ClipRef& clip) {
  if (clip == clip_) return;  // the same clip plays on (and nothing is copied)
  clip_ = clip;
  // A position set for the old clip does not carry over, so set_time() has to come after
  // set_clip().
  pending_time_ = 0;
  if (system_ && main_) {
    system_->lock_mixer()->stop(main_);
    main_ = {};
  }
}

void AudioSource::set_volume(float v) {
  if (!usable(v, "volume")) return;
  volume_ = std::clamp(v, 0.0f, 1.0f);
  push();
}

void AudioSource::set_pitch(float p) {
  if (!usable(p, "pitch")) return;
  pitch_ = std::clamp(p, -3.0f, 3.0f);
  push();
}

void AudioSource::set_loop(bool loop) {
  loop_ = loop;
  // One-shots are started with loop off and are not touched here.
  if (system_ && main_) system_->lock_mixer()->set_voice_loop(main_, loop);
}

void AudioSource::set_mute(bool mute) {
  mute_ = mute;
  push();
}

void AudioSource::set_pan_stereo(float pan) {
  if (!usable(pan, "pan_stereo")) return;
  pan_stereo_ = std::clamp(pan, -1.0f, 1.0f);
  push();
}

void AudioSource::set_spatial_blend(float blend) {
  if (!usable(blend, "spatial_blend")) return;
  spatial_blend_ = std::clamp(blend, 0.0f, 1.0f);
  push();
}

void AudioSource::set_min_distance(float d) {
  if (!usable(d, "min_distance")) return;
  min_distance_ = std::clamp(d, 0.001f, 1e6f);
  // Keeps the clamp bounds in update_spatial() in order: with 1 and 500, a new minimum of 600
  // raises the maximum to 600. Neither distance is pushed; the next spatial update uses them.
  max_distance_ = std::max(max_distance_, min_distance_);
}

void AudioSource::set_max_distance(float d) {
  if (!usable(d, "max_distance")) return;
  // To move both distances down, set the minimum first: going from 10..20 to 1..5, a maximum set
  // first would stop at 10.
  max_distance_ = std::clamp(d, min_distance_, 1e6f);
}

void AudioSource::update_spatial(const Vec3* ear, Vec3 ear_right, Mixer& m) {
  // These neutral values stand when the blend is 0, there is no ear or the distance is not finite.
  float att = 1, pan = 0;
  if (spatial_blend_ > 0 && ear) {
    Vec3 d = object().transform().position() - *ear;
    float dist = d.length();
    if (std::isfinite(dist)) {
      // With distances 1 and 500, a source at 0.5 gets 1, at 4 gets 0.25, and from 500 on stays at
      // 0.002.
      att = min_distance_ / std::clamp(dist, min_distance_, max_distance_);
      // The pan is the share of the direction that lies along ear_right: 1 straight to the right,
      // 0 straight ahead. The small threshold avoids dividing by zero when source and ear
      // coincide.
      pan = dist > 1e-4f ? std::clamp(dot(d / dist, ear_right), -1.0f, 1.0f) : 0.0f;
    }
  }
  if (att == attenuation_ && pan == spatial_pan_) return;
  attenuation_ = att;
  spatial_pan_ = pan;
  // Without a channel the values wait in the fields until attach() pushes them.
  if (channel_) push(m);
}

// ---------------------------------------------------------------- playback

void AudioSource::play() {
  if (!ready("play")) return;
  const AudioClip* c = resolve(clip_);
  if (!c) return;  // no clip: nothing to play (an unknown name was logged when it was resolved)
  auto m = system_->lock_mixer();
  // Resuming needs a clip voice that is still active; a source paused with only one-shots sounding
  // goes on to a fresh start.
  if (paused_ && m->active(main_)) {
    paused_ = false;
    push(*m);
    return;
  }
  m->stop(main_);
  double offset = pending_time_;
  // Backwards from 0 there would be nothing left to play: at pitch -1 a clip of 2 seconds starts
  // at 2 and runs down to 0. A position other than 0 from set_time() is kept.
  if (pitch_ < 0 && offset == 0) offset = c->length();  // backwards from the end
  main_ = m->play(channel_, VoiceParams{c, offset, loop_, 1.0f, 0});
  refused(main_);
  if (main_) system_->note_start(*c, false, system_->dsp_time());
  // The position serves one attempt, even one refused for lack of a voice.
  pending_time_ = 0;
  paused_ = false;
  push(*m);
}

void AudioSource::play_delayed(float seconds) {
  if (!usable(seconds, "delay")) return;
  // Negative delays count as 0. Without a service the clock reads 0 here, and ready() in
  // play_scheduled() looks for one again.
  play_scheduled((system_ ? system_->dsp_time() : 0.0) + std::max(0.0f, seconds));
}

void AudioSource::play_scheduled(double dsp_time) {
  if (!std::isfinite(dsp_time)) {
    if (!warned_value_) log::warn("AudioSource {}: scheduled time {} ignored: not a number", object().path(), dsp_time);
    warned_value_ = true;
    return;
  }
  if (!ready("play_scheduled")) return;
  const AudioClip* c = resolve(clip_);
  if (!c) return;
  const double rate = system_->sample_rate();
  // Ten thousand years of samples is the horizon; beyond it a start never comes anyway.
  const double at = std::clamp(dsp_time * rate, 0.0, 1e16);
  auto m = system_->lock_mixer();
  // The voice playing now ends at this call, not at the scheduled time, and an earlier start still
  // waiting is replaced, since there is a single main_.
  m->stop(main_);
  double offset = pending_time_;
  if (pitch_ < 0 && offset == 0) offset = c->length();
  // Rounding picks the nearest sample: 0.5 seconds at 44100 Hz is sample 22050. play() passes 0
  // here, which is never ahead of the clock.
  main_ = m->play(channel_, VoiceParams{c, offset, loop_, 1.0f, uint64_t(std::llround(at))});
  refused(main_);
  // Noted when scheduled, not when heard; a time of 3 asked for at clock 5 is noted as 5.
  if (main_) system_->note_start(*c, false, std::max(dsp_time, system_->dsp_time()));
  pending_time_ = 0;
  paused_ = false;
  push(*m);
}

void AudioSource::stop() {
  pending_time_ = 0;
  if (!system_ || !channel_) {
    paused_ = false;
    return;
  }
  auto m = system_->lock_mixer();
  m->stop_channel(channel_);
  main_ = {};
  // Only the pause can differ from what the channel was last sent, so an unpaused source needs no
  // push.
  if (paused_) {
    paused_ = false;
    push(*m);
  }
}

void AudioSource::pause() {
  if (paused_) return;
  paused_ = true;
  push();
}

void AudioSource::unpause() {
  if (!paused_) return;
  paused_ = false;
  push();
}

void AudioSource::play_one_shot(const ClipRef& clip, float volume_scale) {
  if (!ready("play_one_shot")) return;
  const AudioClip* c = resolve(clip);
  if (!c) {
    if (clip.empty() && !warned_clip_) log::warn("AudioSource {}: play_one_shot without a clip", object().path());
    warned_clip_ = warned_clip_ || clip.empty();
    return;
  }
  // A factor worked out as 0/0 (a volume of 0 divided by itself) must not reach the mix.
  if (!std::isfinite(volume_scale) || volume_scale < 0) {
    if (!warned_value_)
      log::warn("AudioSource {}: one-shot volume factor {} played silent: it must be 0 or more", object().path(),
                volume_scale);
    warned_value_ = true;
    volume_scale = 0;
  }
  // The guard is a temporary that ends with this statement. The id is not stored, so set_clip(),
  // set_loop() and set_time() cannot reach this voice, and paused_ is left as it was.
  VoiceId v = system_->lock_mixer()->play(channel_, VoiceParams{c, 0, false, volume_scale, 0});
  refused(v);
  if (v) system_->note_start(*c, true, system_->dsp_time());
}

bool AudioSource::is_playing() const {
  if (!system_ || !channel_ || paused_) return false;
  return system_->lock_mixer()->channel_voices(channel_) > 0;
}

double AudioSource::time() const {
  if (!system_ || !main_) return pending_time_;
  auto m = system_->lock_mixer();
  // main_ keeps its id after the clip has run out, so active() has to tell a live voice from a
  // finished one.
  return m->active(main_) ? m->voice_time(main_) : pending_time_;
}

void AudioSource::set_time(double seconds) {
  if (!std::isfinite(seconds)) return;
  seconds = std::max(0.0, seconds);
  if (system_ && main_) {
    auto m = system_->lock_mixer();
    if (m->active(main_)) {
      m->set_voice_time(main_, seconds);
      return;
    }
  }
  pending_time_ = seconds;
}

}  // namespace nr
