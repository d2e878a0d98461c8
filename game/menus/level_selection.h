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
//   AllLevels           parent of the level buttons: child n is level n's button (an Image),
//                       whose first child is its lock overlay; bind each button to
//                       makeLevelSelected with its level number
//   timmer, Medals      per level: the best-time text, and the medal display whose child k is
//                       the picture for k medals (0..3)
//   pressedLevels,
//   LevelsimpleSprites  per level: the highlighted and the normal picture of its button
//   LevelLocked         the message panel for a locked level; its close button calls
//                       ChangeEvents("Cross"), the back button ChangeEvents("Back")
//   ad, btnclick        the screen's sound source and click
//   Content             the scrolling map content; its x insets place the map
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

  float best_time = 0;
  int medals = 0;
  int index = 0;
  int currentLevel = 0;
  std::vector<Ref<GameObject>> medal_images;
  Ref<GameObject> AllLevels;
  std::vector<Ref<Text>> timmer;
  std::vector<Ref<GameObject>> Medals;
  std::vector<Sprite> pressedLevels;
  std::vector<Sprite> LevelsimpleSprites;
  Ref<Text> timeText;
  Ref<GameObject> LevelLocked;
  Ref<AudioSource> ad;
  ClipRef btnclick;
  Ref<RectTransform> Content;
  bool isFirstTime = false;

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
