// Mixer: pools of channels and voices, and the per-voice render loop. The loop has a fast path
// for the frames whose two interpolation neighbours are both inside the clip (most of them),
// and a careful path for the frames at the clip's ends and for backward play.
#include "engine/audio/mixer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>

namespace nr {

namespace {

// The finite test comes first because std::clamp hands a NaN back unchanged. An infinity also
// takes the fallback, not the nearer limit.
float clean(float v, float lo, float hi, float fallback) {
  if (!std::isfinite(v)) return fallback;
  return std::clamp(v, lo, hi);
}

// add_channel and set_channel both store parameters through here, so render can multiply the
// fields without checking them again.
ChannelParams sanitise(const ChannelParams& p) {
  ChannelParams c = p;
  c.volume = clean(p.volume, 0, 1, 1);
  c.pitch = clean(p.pitch, -3, 3, 1);
  c.pan = clean(p.pan, -1, 1, 0);
  c.spatial_blend = clean(p.spatial_blend, 0, 1, 0);
  c.attenuation = clean(p.attenuation, 0, 1, 1);
  c.spatial_pan = clean(p.spatial_pan, -1, 1, 0);
  return c;
}

// Brings a position back into the clip: a looping voice wraps, another one has ended (false).
inline bool normalise(double& pos, size_t frames, bool loop) {
  const double len = double(frames);
  if (pos >= 0 && pos < len) return true;
  if (!loop) return false;
  // fmod keeps the sign of pos, so a voice playing backwards needs len added: with 100 frames,
  // -130 becomes -30 and then 70.
  pos = std::fmod(pos, len);
  if (pos < 0) pos += len;
  if (pos >= len) pos = 0;  // -tiny + len rounds to len
  return true;
}

// One frame at `pos` (inside the clip) with the neighbour rule of the ends.
template <int C>
inline void edge_frame(const float* d, size_t frames, bool loop, double pos, float* out, float gl, float gr) {
  size_t i = size_t(pos);
  if (i >= frames) i = frames - 1;
  // The last frame has no right-hand neighbour. A loop takes frame 0; otherwise j equals i, the
  // difference is 0 and the last sample is held.
  size_t j = i + 1 < frames ? i + 1 : (loop ? 0 : i);
  float f = float(pos - double(i));
  if constexpr (C == 1) {
    float s = d[i] + (d[j] - d[i]) * f;
    out[0] += s * gl;
    out[1] += s * gr;
  } else {
    float l = d[2 * i] + (d[2 * j] - d[2 * i]) * f;
    float r = d[2 * i + 1] + (d[2 * j + 1] - d[2 * i + 1]) * f;
    out[0] += l * gl;
    out[1] += r * gr;
  }
}

// Renders n frames; returns false when the voice ended on the way. `pos` is updated.
template <int C>
bool render_frames(const float* d, size_t frames, bool loop, double& pos, double step, float* out, size_t n,
                   float gl, float gr) {
  size_t k = 0;
  while (k < n) {
    // Runs before either path, so both start with pos inside the clip and its conversion to an
    // unsigned index is valid. When the voice ends here, the rest of the block keeps what other
    // voices have added.
    if (!normalise(pos, frames, loop)) return false;
    // With 10 frames, pos 0 and step 2, safe is 4 (positions 0, 2, 4 and 6). At pos 8 it is 0, so
    // edge_frame renders that frame and pos 10 then ends or wraps.
    if (step > 0 && frames >= 2 && pos < double(frames - 1)) {
      // Frames j = 0..safe-1 have pos + j*step <= frames - 1 - step: both neighbours inside.
      size_t safe = size_t((double(frames - 1) - pos) / step);
      size_t c = std::min(safe, n - k);
      if (c > 0) {
        // The segment steps in 32.32 fixed point: an integer add per frame, and the frame
        // index and fraction fall out of it without a float-to-integer conversion.
        constexpr double kOne = 4294967296.0;
        const uint64_t last = uint64_t(frames) - 2;  // guards the index against rounding
        // The upper 32 bits hold the frame index and the lower 32 the fraction: pos 1.5 gives
        // index 1 and f 0.5.
        uint64_t fp = uint64_t(pos * kOne);
        const uint64_t fstep = uint64_t(step * kOne + 0.5);
        float* o = out + 2 * k;
        for (size_t j = 0; j < c; ++j) {
          uint64_t i = fp >> 32;
          if (i > last) i = last;
          const float f = float(uint32_t(fp)) * (1.0f / 4294967296.0f);
          if constexpr (C == 1) {
            const float s = d[i] + (d[i + 1] - d[i]) * f;
            o[2 * j] += s * gl;
            o[2 * j + 1] += s * gr;
          } else {
            const float l = d[2 * i] + (d[2 * i + 2] - d[2 * i]) * f;
            const float r = d[2 * i + 1] + (d[2 * i + 3] - d[2 * i + 1]) * f;
            o[2 * j] += l * gl;
            o[2 * j + 1] += r * gr;
          }
          fp += fstep;
        }
        // Taking pos back from the fixed-point sum, with the rounding of fstep in it, lets the
        // next segment carry on exactly where this one stopped.
        pos = double(fp) / kOne;
        k += c;
        continue;
      }
    }
    edge_frame<C>(d, frames, loop, pos, out + 2 * k, gl, gr);
    pos += step;
    ++k;
  }
  // A voice whose last step left the clip at the very end of the block is reported as ended now,
  // not in the next mix.
  return normalise(pos, frames, loop);
}

}  // namespace

// The free lists are filled from the highest index down, so the first channel and voice handed out
// are number 0. The reserves cover the full pools, so later push_backs never allocate.
Mixer::Mixer(MixerConfig config) : rate_(std::clamp(config.sample_rate, 1000, 384000)) {
  channels_.resize(std::max<uint32_t>(1, config.max_channels));
  voices_.resize(std::max<uint32_t>(1, config.max_voices));
  free_channels_.reserve(channels_.size());
  for (uint32_t i = uint32_t(channels_.size()); i-- > 0;) free_channels_.push_back(i);
  free_voices_.reserve(voices_.size());
  for (uint32_t i = uint32_t(voices_.size()); i-- > 0;) free_voices_.push_back(i);
  live_.reserve(voices_.size());
}

// ---------------------------------------------------------------- look-ups

Mixer::Channel* Mixer::find(ChannelId id) {
  // An empty handle has index UINT32_MAX and fails here. The generation test below rejects a
  // handle whose slot has since been freed, even if it is in use again.
  if (id.index >= channels_.size()) return nullptr;
  Channel& c = channels_[id.index];
  return c.used && c.generation == id.generation ? &c : nullptr;
}
const Mixer::Channel* Mixer::find(ChannelId id) const { return const_cast<Mixer*>(this)->find(id); }

Mixer::Voice* Mixer::find(VoiceId id) {
  if (id.index >= voices_.size()) return nullptr;
  Voice& v = voices_[id.index];
  return v.used && v.generation == id.generation ? &v : nullptr;
}
const Mixer::Voice* Mixer::find(VoiceId id) const { return const_cast<Mixer*>(this)->find(id); }

// ---------------------------------------------------------------- channels

ChannelId Mixer::add_channel(const ChannelParams& params) {
  if (free_channels_.empty()) {
    ++refused_;
    return {};
  }
  uint32_t i = free_channels_.back();
  free_channels_.pop_back();
  Channel& c = channels_[i];
  c.used = true;
  c.voices = 0;
  c.params = sanitise(params);
  return {i, c.generation};
}

void Mixer::remove_channel(ChannelId id) {
  Channel* c = find(id);
  if (!c) return;
  // The voices must go while the channel is still in use: stop_channel looks the id up again, and
  // release_voice counts down this channel's voices. Only then may the generation change.
  stop_channel(id);
  c->used = false;
  ++c->generation;
  free_channels_.push_back(id.index);
}

void Mixer::set_channel(ChannelId id, const ChannelParams& params) {
  if (Channel* c = find(id)) c->params = sanitise(params);
}

bool Mixer::channel_valid(ChannelId id) const { return find(id) != nullptr; }

int Mixer::channel_voices(ChannelId id) const {
  const Channel* c = find(id);
  return c ? c->voices : 0;
}

void Mixer::stop_channel(ChannelId id) {
  Channel* c = find(id);
  // The count saves a walk over the live voices of all channels when this one has none.
  if (!c || c->voices == 0) return;
  for (size_t k = 0; k < live_.size();) {
    if (voices_[live_[k]].channel == id.index)
      release_voice(live_[k]);  // swaps another voice into slot k
    else
      ++k;
  }
}

// ---------------------------------------------------------------- voices

VoiceId Mixer::play(ChannelId channel, const VoiceParams& p) {
  Channel* c = find(channel);
  // An unknown channel or an empty clip is turned down before a slot is taken, and does not count
  // as refused.
  if (!c || !p.clip || p.clip->frames() == 0) return {};
  if (free_voices_.empty()) {
    ++refused_;
    return {};
  }
  uint32_t i = free_voices_.back();
  free_voices_.pop_back();
  Voice& v = voices_[i];
  const AudioClip& clip = *p.clip;
  v.data = clip.samples().data();
  v.frames = clip.frames();
  v.channels = clip.channels();
  v.clip_rate = clip.sample_rate();
  // Clip frames per output frame at pitch 1: a 22050 Hz clip mixed at 44100 Hz steps by 0.5.
  // render multiplies in the pitch for each block, so a pitch change reaches voices already
  // playing.
  v.base_step = double(clip.sample_rate()) / double(rate_);
  double offset = std::isfinite(p.offset) ? p.offset : 0.0;
  // nextafter gives the largest double below the frame count, so an offset past the end starts
  // within the last frame and pos is a valid position from the outset.
  v.pos = std::clamp(offset * clip.sample_rate(), 0.0, std::nextafter(double(v.frames), 0.0));
  v.scale = std::isfinite(p.volume_scale) && p.volume_scale > 0 ? p.volume_scale : 0.0f;
  v.start = p.start_sample;
  v.channel = channel.index;
  v.loop = p.loop;
  v.used = true;
  v.live_slot = uint32_t(live_.size());
  live_.push_back(i);
  ++c->voices;
  return {i, v.generation};
}

// Removes from live_ in constant time by moving the last entry into the gap: releasing voice 7
// from {4, 7, 9} leaves {4, 9}, and voice 9 learns its new slot. If the voice is itself last, the
// move changes nothing. The new generation makes handles to the ended voice stale.
void Mixer::release_voice(uint32_t index) {
  Voice& v = voices_[index];
  assert(v.used);
  uint32_t slot = v.live_slot;
  uint32_t moved = live_.back();
  live_[slot] = moved;
  voices_[moved].live_slot = slot;
  live_.pop_back();
  --channels_[v.channel].voices;
  v.used = false;
  ++v.generation;
  free_voices_.push_back(index);
}

void Mixer::stop(VoiceId id) {
  if (find(id)) release_voice(id.index);
}

bool Mixer::active(VoiceId id) const { return find(id) != nullptr; }

bool Mixer::pending(VoiceId id) const {
  const Voice* v = find(id);
  return v && v->start > samples_mixed();
}

double Mixer::voice_time(VoiceId id) const {
  const Voice* v = find(id);
  return v ? v->pos / double(v->clip_rate) : 0.0;
}

void Mixer::set_voice_time(VoiceId id, double seconds) {
  Voice* v = find(id);
  if (!v || !std::isfinite(seconds)) return;
  // Clamped rather than wrapped, for a looping voice too: a time past the end lands in the last
  // frame.
  v->pos = std::clamp(seconds * v->clip_rate, 0.0, std::nextafter(double(v->frames), 0.0));
}

void Mixer::set_voice_loop(VoiceId id, bool loop) {
  if (Voice* v = find(id)) v->loop = loop;
}

void Mixer::set_master(float volume, bool paused) {
  master_volume_ = clean(volume, 0, 1, 1);
  master_paused_ = paused;
}

// ---------------------------------------------------------------- the mix

bool Mixer::render(Voice& v, float* out, size_t frames, uint64_t block_start) {
  const ChannelParams& ch = channels_[v.channel].params;
  if (ch.paused) return false;
  size_t offset = 0;
  // With a block of 512 frames from 1000 and a start at 1200, offset is 200 and 312 frames are
  // rendered. A start that passed during a pause gives offset 0, so the voice begins when the
  // pause ends.
  if (v.start > block_start) {
    if (v.start - block_start >= frames) return false;  // starts in a later block
    offset = size_t(v.start - block_start);
  }
  const size_t n = frames - offset;
  const double step = v.base_step * double(ch.pitch);
  if (step == 0) return false;

  // Attenuation 0.25 at blend 0.5 gives 1 - 0.75 x 0.5 = 0.625.
  const float att = 1 + (ch.attenuation - 1) * ch.spatial_blend;
  const float pan = ch.pan + (ch.spatial_pan - ch.pan) * ch.spatial_blend;
  const float g = ch.volume * master_volume_ * v.scale * att;
  // Pan only turns the far side down: at 0.5 the left gets half the gain and the right all of it.
  const float gl = g * std::min(1.0f, 1.0f - pan);
  const float gr = g * std::min(1.0f, 1.0f + pan);

  if (ch.mute || (gl == 0 && gr == 0)) {
    // Silent, but it moves on exactly as a heard voice would.
    v.pos += step * double(n);
    return !normalise(v.pos, v.frames, v.loop);
  }
  bool alive = v.channels == 1
                   ? render_frames<1>(v.data, v.frames, v.loop, v.pos, step, out + 2 * offset, n, gl, gr)
                   : render_frames<2>(v.data, v.frames, v.loop, v.pos, step, out + 2 * offset, n, gl, gr);
  return !alive;
}

void Mixer::mix(float* out, size_t frames) {
  // Voices add to the buffer, so it has to start at zero; this is also the silence of a paused
  // listener.
  std::memset(out, 0, sizeof(float) * 2 * frames);
  const uint64_t t0 = clock_.load(std::memory_order_relaxed);
  if (!master_paused_) {
    for (size_t k = 0; k < live_.size();) {
      uint32_t index = live_[k];
      if (render(voices_[index], out, frames, t0))
        release_voice(index);  // another voice moves into slot k
      else
        ++k;
    }
    // Clamping waits until all voices are summed, so that peaks can cancel: 0.8 + 0.7 - 0.9 stays
    // 0.6.
    for (size_t i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
  }
  // The clock moves on even while the listener is paused. It is stored after the block is done, so
  // voices in this block were all placed against t0.
  clock_.store(t0 + frames, std::memory_order_release);
}

}  // namespace nr
