// AudioLibrary: clips read once by name, problems logged once.
#include "engine/audio/audio_library.h"

#include <atomic>
#include <cctype>
#include <filesystem>
#include <fstream>

#include "engine/audio/wav_codec.h"
#include "engine/log/log.h"

namespace nr {

namespace {
// Turns a clip name into a decoded clip on first request and keeps the outcome, good or bad, in
// clips_, so later requests neither read the disk nor log again. get() looks the name up,
// validates it and hands new ones to load(). preload_all() goes through get() as well, while add()
// enters clips built elsewhere under the same name rules.
std::atomic<uint64_t> next_serial{1};
// A clip of the game is a few seconds long; a file past this is not one of ours.
constexpr uintmax_t kMaxFileBytes = 64u << 20;
}  // namespace

AudioLibrary::AudioLibrary(std::string folder) : folder_(std::move(folder)), serial_(next_serial++) {}

bool AudioLibrary::valid_name(std::string_view name) {
  // The name becomes part of a file path, so separators and dots are refused and the file stays
  // directly inside folder_.
  if (name.empty() || name.size() > 64) return false;
  for (char c : name)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
  return true;
}

AudioLibrary::Entry& AudioLibrary::load(const std::string& name) {
  // The entry exists before the file is touched, so a failure is remembered too, with a null clip
  // and its error.
  Entry& e = clips_[name];
  const std::string path = folder_ + "/" + name + ".wav";
  std::error_code ec;
  uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec) {
    e.error = "audio clip \"" + name + "\": no file " + path;
  } else if (size > kMaxFileBytes) {
    e.error = "audio clip \"" + name + "\": " + path + " is " + std::to_string(size) + " bytes, more than a clip may be";
  } else {
    // Allocated only once the size is known to be within the limit.
    std::vector<uint8_t> bytes(size);
    std::ifstream in(path, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(size))) {
      e.error = "audio clip \"" + name + "\": cannot read " + path;
    } else {
      WavData wav;
      std::string why;
      // Decoding and then AudioClip::make can each fail, and both leave their reason in `why`.
      if (!decode_wav(bytes, wav, why)) {
        e.error = "audio clip \"" + name + "\": " + path + ": " + why;
      } else if (!(e.clip = AudioClip::make(name, wav.channels, wav.sample_rate, std::move(wav.samples), &why))) {
        e.error = "audio clip \"" + name + "\": " + path + ": " + why;
      }
    }
  }
  if (!e.error.empty()) log::error("{}", e.error);
  return e;
}

std::shared_ptr<const AudioClip> AudioLibrary::get(std::string_view name) {
  if (auto it = clips_.find(name); it != clips_.end()) return it->second.clip;
  if (!valid_name(name)) {
    // Kept as an entry too, so a bad name from data is reported once, not every frame.
    std::string key(name.substr(0, 80));
    // A 100-character name misses the lookup above each time, because its entry is stored under
    // the first 80 characters; this second lookup finds it and keeps the log to one line.
    if (auto it = clips_.find(key); it != clips_.end()) return nullptr;
    Entry& e = clips_[key];
    e.error = "audio clip name \"" + key + "\" is not valid: letters, digits, '_' and '-' only";
    log::error("{}", e.error);
    return nullptr;
  }
  return load(std::string(name)).clip;
}

size_t AudioLibrary::preload_all() {
  std::error_code ec;
  std::filesystem::directory_iterator it(folder_, ec), end;
  if (ec) {
    log::warn("audio clips: cannot list {}: {}", folder_, ec.message());
    return 0;
  }
  std::vector<std::string> names;
  for (; it != end; it.increment(ec)) {
    if (ec) break;
    const auto& p = it->path();
    // The match is exact, so a file ending in ".WAV" is skipped.
    if (p.extension() != ".wav") continue;
    std::string stem = p.stem().string();
    if (valid_name(stem)) names.push_back(stem);
  }
  size_t n = 0;
  // Clips already in memory count too; a file that fails to load does not.
  for (const auto& name : names)
    if (get(name)) ++n;
  return n;
}

bool AudioLibrary::add(std::shared_ptr<const AudioClip> clip) {
  if (!clip || !valid_name(clip->name())) return false;
  Entry& e = clips_[clip->name()];
  // A clip already present wins, but an entry left by a failed load is filled and its error
  // cleared.
  if (e.clip) return false;
  e.clip = std::move(clip);
  e.error.clear();
  return true;
}

std::string AudioLibrary::error(std::string_view name) const {
  auto it = clips_.find(name);
  // Empty both for a name never requested and for one that loaded well.
  return it == clips_.end() ? std::string() : it->second.error;
}

}  // namespace nr
