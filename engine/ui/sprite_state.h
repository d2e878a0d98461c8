// SpriteState: the pictures a button or slider shows in its states when its transition swaps
// sprites; the normal state shows the image's own picture. The disabled-state picture is also
// read by screens that mark a choice as not taken (the main menu's steering buttons).
#pragma once

#include "engine/reflect/record.h"
#include "engine/ui/sprite.h"

namespace nr {

struct SpriteState {
  NR_RECORD(SpriteState)
  NR_FIELD_AS("highlightedSprite", Sprite, highlighted_sprite, "picture under the pointer");
  NR_FIELD_AS("pressedSprite", Sprite, pressed_sprite, "picture while pressed");
  NR_FIELD_AS("disabledSprite", Sprite, disabled_sprite,
              "picture while not interactable (also marks a choice not taken)");
  bool operator==(const SpriteState&) const = default;
};

}  // namespace nr
