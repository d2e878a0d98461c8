// ClipRef: how scene data and components name an audio clip. In scene data it is the clip's
// name ("gun_shot", the file data/audio/gun_shot.wav) or null; it is resolved through the
// world's AudioLibrary at first use and the clip is kept from then on. A name with no clip
// resolves to null and is logged once by the library (and, on an AudioSource, with the object
// path when the source is created).
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/audio/audio_clip.h"
#include "engine/reflect/field_codec.h"

namespace nr {

class AudioLibrary;

class ClipRef {
 public:
  ClipRef() = default;
  ClipRef(std::string name) : name_(std::move(name)) {}
  ClipRef(const char* name) : name_(name ? name : "") {}
  // A clip in hand (made in code, or taken from a library).
  ClipRef(std::shared_ptr<const AudioClip> clip);

  const std::string& name() const { return name_; }
  bool empty() const { return name_.empty() && !clip_; }
  explicit operator bool() const { return !empty(); }

  // The clip, looked up in `library` the first time (and again if a different library asks).
  // Null for an empty reference or a name the library has no clip for.
  const AudioClip* resolve(AudioLibrary& library) const;
  // The clip already resolved, or null.
  const AudioClip* get() const { return clip_.get(); }

  friend bool operator==(const ClipRef& a, const ClipRef& b) {
    return a.name_ == b.name_ && (a.clip_ == b.clip_ || !a.clip_ || !b.clip_);
  }

 private:
  std::string name_;
  mutable std::shared_ptr<const AudioClip> clip_;
  mutable uint64_t library_ = 0;  // serial of the library clip_ came from; 0: given in code
};

template <>
struct FieldTraits<ClipRef> {
  static std::string type_name() { return "audio clip"; }
  static void load(ClipRef& v, const JsonValue& j, LoadContext& ctx);
  static JsonValue save(const ClipRef& v);
  static void copy(ClipRef& d, const ClipRef& s, CopyContext&) { d = s; }
  // A clip is not a scene object, but a required one left null is reported like a reference.
  static void visit(const ClipRef& v, RefVisitor& vis) { vis.reference(!v.empty(), true); }
};

}  // namespace nr
