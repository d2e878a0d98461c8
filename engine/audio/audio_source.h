// AudioSource: a playback channel on a scene object: its own clip, volume, pitch, loop, mute,
// pan and 3D placement, one-shots over the clip and starts scheduled on the audio clock. The
// rules it follows are written down in audio_system.h.
//
// Values out of range are clamped when the source is created, with a warning naming the field.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/audio/mixer.h"
#include "engine/math/vec3.h"
#include "engine/reflect/type_builder.h"

namespace nr {

class AudioSystem;

// How a source's velocity would be followed for Doppler shifts; kept for the game's set-up,
// the mixer applies no Doppler.
enum class AudioVelocityUpdate { automatic = 0, fixed = 1, dynamic = 2 };

template <>
struct EnumNames<AudioVelocityUpdate> {
  static const std::vector<std::pair<const char*, AudioVelocityUpdate>>* names() {
    static const std::vector<std::pair<const char*, AudioVelocityUpdate>> n{
        {"automatic", AudioVelocityUpdate::automatic},
        {"fixed", AudioVelocityUpdate::fixed},
        {"dynamic", AudioVelocityUpdate::dynamic}};
    return &n;
  }
};

class AudioSource : public Component {
  NR_COMPONENT(AudioSource, Component)
 public:
  AudioSource() = default;
  ~AudioSource() override;

  static void reflect(TypeBuilder<AudioSource>& t);

  // ---- settings
  const ClipRef& clip() const { return clip_; }
  // A different clip stops the clip playing (one-shots sound on); null clears it.
  void set_clip(const ClipRef& clip);
  float volume() const { return volume_; }
  void set_volume(float v);
  float pitch() const { return pitch_; }
  void set_pitch(float p);
  bool loop() const { return loop_; }
  void set_loop(bool loop);
  bool mute() const { return mute_; }
  void set_mute(bool mute);
  bool play_on_awake() const { return play_on_awake_; }
  void set_play_on_awake(bool p) { play_on_awake_ = p; }
  float pan_stereo() const { return pan_stereo_; }
  void set_pan_stereo(float pan);
  float spatial_blend() const { return spatial_blend_; }
  void set_spatial_blend(float blend);
  float min_distance() const { return min_distance_; }
  void set_min_distance(float d);
  float max_distance() const { return max_distance_; }
  void set_max_distance(float d);
  AudioVelocityUpdate velocity_update_mode() const { return velocity_update_; }
  void set_velocity_update_mode(AudioVelocityUpdate m) { velocity_update_ = m; }

  // ---- playback
  void play();
  // Starts the clip `seconds` from now on the audio clock.
  void play_delayed(float seconds);
  // Starts the clip at `dsp_time` seconds of the audio clock, on that exact sample.
  void play_scheduled(double dsp_time);
  void stop();
  void pause();
  void unpause();
  // The clip once more over whatever plays, at volume x `volume_scale` (0 or more; a factor
  // that is not a finite number plays silent).
  void play_one_shot(const ClipRef& clip, float volume_scale = 1);
  bool is_playing() const;
  bool is_paused() const { return paused_; }
  // Seconds into the clip playing; set, it moves the clip there (or where the next play starts).
  double time() const;
  void set_time(double seconds);

  // The clip resolved through the world's library (null: none or unknown).
  const AudioClip* resolved_clip() const;

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class AudioSystem;
  bool attach();
  bool ready(const char* what);
  void push();                     // the channel's settings to the mixer
  void push(Mixer& mixer);
  void update_spatial(const Vec3* ear, Vec3 ear_right, Mixer& mixer);
  bool usable(float v, const char* what);
  void refused(VoiceId v);  // a full voice pool, told once
  const AudioClip* resolve(const ClipRef& c) const;

  // Designer-set.
  NR_FIELD_AS("clip", ClipRef, clip_, "the clip's name (\"engine_loop\"), or null");
  NR_FIELD_AS("volume", float, volume_, "0..1") = 1;
  NR_FIELD_AS("pitch", float, pitch_, "-3..3") = 1;
  NR_FIELD_AS("loop", bool, loop_, "the clip starts over when it ends") = false;
  NR_FIELD_AS("mute", bool, mute_, "silent while set, playing on") = false;
  NR_FIELD_AS("play_on_awake", bool, play_on_awake_, "the clip starts whenever the source becomes active") = true;
  NR_FIELD_AS("pan_stereo", float, pan_stereo_, "-1 (left) .. 1 (right), 0") = 0;
  NR_FIELD_AS("spatial_blend", float, spatial_blend_, "0 plain stereo .. 1 placed by position, 0") = 0;
  NR_FIELD_AS("min_distance", float, min_distance_, "full volume up to this distance") = 1;
  NR_FIELD_AS("max_distance", float, max_distance_, "1/distance roll-off ends here") = 500;
  NR_FIELD_AS("velocity_update_mode", AudioVelocityUpdate, velocity_update_,
              "how the source's velocity is measured for the Doppler shift") = AudioVelocityUpdate::automatic;

  // Run-time.
  AudioSystem* system_ = nullptr;  // the world's service; it outlives every component
  ChannelId channel_{};
  VoiceId main_{};
  bool paused_ = false;
  double pending_time_ = 0;        // where the next play starts
  float attenuation_ = 1;
  float spatial_pan_ = 0;
  int32_t registry_slot_ = -1;     // index in the service's list of enabled sources
  bool warned_inactive_ = false;
  bool warned_value_ = false;
  bool warned_clip_ = false;
  bool warned_voice_ = false;
};

}  // namespace nr
