// SpriteState: the pictures a button or slider shows in its states when its transition swaps
// sprites; the normal state shows the image's own picture. The disabled-state picture is also
// read by screens that mark a choice as not taken (the main menu's steering buttons).
#pragma once

#include "engine/reflect/record.h"
#include "engine/ui/sprite.h"

namespace nr {

struct SpriteState {
  Sprite highlighted_sprite;
  Sprite pressed_sprite;
  Sprite disabled_sprite;
  bool operator==(const SpriteState&) const = default;

  static void reflect(RecordBuilder<SpriteState>& r) {
    r.field("highlightedSprite", &SpriteState::highlighted_sprite);
    r.field("pressedSprite", &SpriteState::pressed_sprite);
    r.field("disabledSprite", &SpriteState::disabled_sprite);
  }
};

}  // namespace nr
