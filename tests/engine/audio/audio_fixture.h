// Shared by the audio tests: a temporary folder, WAV files written into it, and a world with a
// headless audio service whose clips are made in code and whose output is captured.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_device.h"
#include "engine/audio/wav_codec.h"
#include "engine/core/world.h"
#include "engine/log/log.h"

namespace nr::test {

struct TempDir {
  TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "nr-audio-XXXXXX").string();
    path = mkdtemp(tmpl.data());
  }
  ~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::string path;
};

inline void write_wav(const std::string& path, const std::vector<float>& samples, int channels, int rate) {
  auto bytes = encode_wav(samples, channels, rate);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// A world at 60 frames per second with a headless audio service at 44100 Hz. Clips: "dc"
// (0.5 for 0.1 s), "quarter" (0.25 for 0.1 s), "ramp" (frame k reads k / 10000, 0.1 s).
class AudioWorld : public ::testing::Test {
 protected:
  void SetUp() override {
    log::set_stderr(false);
    AudioSystemOptions o;
    o.clip_folder = dir.path;
    o.preload = false;
    audio = static_cast<AudioSystem*>(&world.add_service(std::make_unique<AudioSystem>(world, std::move(o))));
    device = audio->device_as<HeadlessAudioDevice>();
    device->set_sink([this](const float* s, size_t frames) { heard.insert(heard.end(), s, s + 2 * frames); });
    audio->library().add(AudioClip::make("dc", 1, 44100, std::vector<float>(4410, 0.5f)));
    audio->library().add(AudioClip::make("quarter", 1, 44100, std::vector<float>(4410, 0.25f)));
    std::vector<float> r(4410);
    for (size_t k = 0; k < r.size(); ++k) r[k] = float(k) / 10000.0f;
    audio->library().add(AudioClip::make("ramp", 1, 44100, std::move(r)));
  }

  AudioSource& source(const std::string& name = "S", GameObject* parent = nullptr) {
    return world.create_object(name, parent).add_component<AudioSource>();
  }
  // Left channel of the clock sample `t` heard so far.
  float left(uint64_t t) const { return heard.at(2 * t); }
  float right(uint64_t t) const { return heard.at(2 * t + 1); }
  uint64_t now() const { return audio->samples_mixed(); }

  TempDir dir;
  std::vector<float> heard;  // every sample mixed, interleaved (outlives the world's device)
  World world;
  AudioSystem* audio = nullptr;
  HeadlessAudioDevice* device = nullptr;
};

}  // namespace nr::test
