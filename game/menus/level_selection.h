// LevelSelection: the level map. Locked levels show a lock, each level its medals and best
// time, and the map scrolls to the region of the furthest unlocked level. Its process-wide
// `levelSelected` and `isTimeUp` carry the chosen level into the gameplay scene.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/clip_ref.h"
#include "engine/core/component.h"
#include "engine/reflect/type_builder.h"
#include "engine/ui/sprite.h"

namespace nr {
class AudioSource;
class RectTransform;
class Text;
}  // namespace nr

namespace nr::game {

// The level map screen.
// The play button calls Select. best_time, medals, medal_images and timeText are kept for the
// screen's layout; nothing reads them.
class LevelSelection : public Component {
  NR_COMPONENT(LevelSelection, Component)
 public:
  // The level to play: written here on play, by the list menu and by the level flow's "Next";
  // read by the gameplay scene when it starts.
  static inline int levelSelected = 0;
  // Set by the level flow when a gameplay scene starts; nothing reads it.
  static inline bool isTimeUp = false;

  NR_FIELD(float, best_time, "state: the best time of the level looked at") = 0;
  NR_FIELD(int, medals, "state: its medals") = 0;
  NR_FIELD(int, index, "state: the level looked at") = 0;
  NR_FIELD(int, currentLevel, "state: the furthest unlocked level") = 0;
  NR_FIELD(std::vector<Ref<GameObject>>, medal_images, "the medal pictures of the level box");
  NR_REQUIRED(Ref<GameObject>, AllLevels,
              "parent of the level buttons: child n is level n's button (an Image), whose first child is its lock "
              "overlay; bind each button to makeLevelSelected with its level number");
  NR_FIELD(std::vector<Ref<Text>>, timmer, "the best-time texts, by level");
  NR_FIELD(std::vector<Ref<GameObject>>, Medals, "each level's medal group, by level");
  NR_FIELD(std::vector<Sprite>, pressedLevels, "the pictures of unlocked levels");
  NR_FIELD(std::vector<Sprite>, LevelsimpleSprites, "the pictures of locked levels");
  NR_FIELD(Ref<Text>, timeText, "the best time on the level box");
  NR_REQUIRED(Ref<GameObject>, LevelLocked,
              "the message panel for a locked level; its close button calls ChangeEvents(\"Cross\"), the back button "
              "ChangeEvents(\"Back\")");
  NR_REQUIRED(Ref<AudioSource>, ad, "plays the button click");
  NR_REQUIRED(ClipRef, btnclick, "the button click");
  NR_REQUIRED(Ref<RectTransform>, Content, "the scrolled map, moved to the furthest unlocked region");
  NR_FIELD(bool, isFirstTime, "state: the map has not scrolled yet") = false;

  static void reflect(TypeBuilder<LevelSelection>& t);
  void start() override;
  void check_data(std::vector<std::string>& problems) const override;

  void makeLevelSelected(int level_no);
  void Select();
  void ChangeEvents(const std::string& name);
  void lockedLevels(int val);
  void ShowLevelSelectedSprite(int val);
  void setLevelPositions();

 private:
  // Reads "Level" and shows the locks and the highlight for it.
  void ShowUnlockedLevels();
  int LevelCount() const;
  // A stored level beyond the map (or below it) highlights the nearest level the map has; the
  // stored value itself is left as it is.
  int ShownLevel(int level) const;
  void Click();
};

}  // namespace nr::game
