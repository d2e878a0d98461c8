// AudioLibrary: the game's clips by name, read from <folder>/<name>.wav once and kept for the
// life of the library, so a voice or a ClipRef may hold a clip as long as its library lives.
//
// Names are plain: letters, digits, '_' and '-', at most 64 characters; anything else (a path,
// "..", an empty name) is refused without touching the disk. A name that has no file, or whose
// file is damaged, reads as null; its problem is logged once and kept for error().
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace nr {

class AudioLibrary {
 public:
  // `folder`: where the .wav files are (the game's is <data dir>/audio).
  explicit AudioLibrary(std::string folder);
  AudioLibrary(const AudioLibrary&) = delete;
  AudioLibrary& operator=(const AudioLibrary&) = delete;

  static bool valid_name(std::string_view name);

  // The clip, read from disk at the first request. Null when the name is not valid or its file
  // is missing or damaged (logged once per name).
  std::shared_ptr<const AudioClip> get(std::string_view name);
  // Reads every .wav of the folder now, so no frame waits for the disk later. Returns the number
  // of clips read; damaged files are logged and skipped.
  size_t preload_all();
  // Adds a clip made in code under its own name (replacing nothing: false when the name is taken
  // or not valid).
  bool add(std::shared_ptr<const AudioClip> clip);

  // Why `name` reads as null, or empty when it does not (or was never asked for).
  std::string error(std::string_view name) const;
  size_t size() const { return clips_.size(); }
  const std::string& folder() const { return folder_; }
  // Tells libraries apart for the caches of ClipRef (never reused within a run).
  uint64_t serial() const { return serial_; }

 private:
  struct Entry {
    std::shared_ptr<const AudioClip> clip;
    std::string error;
  };
  Entry& load(const std::string& name);

  std::string folder_;
  uint64_t serial_;
  std::map<std::string, Entry, std::less<>> clips_;
};

}  // namespace nr
