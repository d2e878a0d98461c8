// MenuWindow: a window of a menu that buttons open and close. The component sits on an object
// that stays active and shows or hides its `content`, so that a button can reach it while the
// window is closed.
#pragma once

#include "engine/audio/clip_ref.h"
#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/event_handlers.h"

namespace nr {

// On an always-active holder; bind buttons to Open, Close or Toggle.
class MenuWindow : public Component {
  NR_COMPONENT(MenuWindow, Component)
 public:
  NR_REQUIRED(Ref<GameObject>, content, "the window shown and hidden");
  NR_FIELD(Ref<AudioSource>, sound, "plays the click when the window opens or closes");
  NR_FIELD(ClipRef, click, "the click");
  NR_FIELD(EventHandlers, on_opened, "called each time the window opens"){"on_opened"};

  static void reflect(TypeBuilder<MenuWindow>& t);

  void Open();
  void Close();
  void Toggle();
  bool is_open() const;

 protected:
  // Runs as the window opens, before on_opened: a window fills its widgets here.
  virtual void opened() {}
  void play_click();
};

}  // namespace nr
