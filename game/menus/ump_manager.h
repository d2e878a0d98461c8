// UMP_Manager: the list-based level menu on the menu kit: the level tiles made from the level
// list, the lock check against the highest unlocked level, windows and dialogs, and the way to
// the loading scene with the chosen level in LevelSelection.levelSelected.
#pragma once

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/component.h"
#include "engine/reflect/record.h"
#include "engine/reflect/ref_codec.h"
#include "engine/reflect/type_builder.h"
#include "engine/scene/template_ref.h"
#include "engine/ui/sprite.h"
#include "engine/ui/text.h"
#include "kits/menukit/level_tile.h"
#include "kits/menukit/menu_dialog.h"

namespace nr::game {

// On the list menu's root object. Each entry of Levels becomes a tile (a copy of LevelPrefab,
// which carries a LevelTile) under LevelPanel, named "Level" and its number; picking a tile calls CheckLevelLocked with its
// LevelNumber (0-9, as "Level" counts them), which shows Selectbtn for an open level and
// LockedBtn for a locked one. Bind Selectbtn to SelectLevel, LockedBtn to LockedDeteted, the
// window buttons to ChangeWindow(index) (window 2 opens over the one shown), dialog buttons to
// ShowDialog(index). The scene needs a CustomLoading: the menu opens under its loading overlay.
class UMP_Manager : public Component {
  NR_COMPONENT(UMP_Manager, Component)
 public:
  struct LevelInfo {
    NR_RECORD(LevelInfo)
    NR_FIELD(int, LevelNumber, "the level, 0-9 as \"Level\" counts them") = 0;
    NR_FIELD(std::string, LevelName, "the scene the tile opens by name");
    NR_FIELD(std::string, Title, "the tile's title");
    NR_FIELD(std::string, Description, "the tile's short description");
    NR_FIELD(Sprite, Preview, "the tile's preview picture");
    NR_FIELD(std::string, LongDescription, "the brief shown when the tile is picked");
  };

  NR_FIELD(std::vector<LevelInfo>, Levels, "the levels to show, in order");
  NR_FIELD(std::vector<Ref<GameObject>>, Windows, "the menu's windows; 2 opens over the one shown");
  NR_FIELD(std::vector<Ref<MenuDialog>>, Dialogs, "the menu's dialogs");
  NR_REQUIRED(TemplateRef, LevelPrefab, "a level tile: a template carrying a LevelTile");
  NR_REQUIRED(Ref<GameObject>, LevelPanel, "the parent of the tiles");
  NR_FIELD(int, lastSelectedLevel, "unused") = 0;
  NR_FIELD(Ref<LevelTile>, lastlevel, "unused");
  NR_FIELD(int, level, "state: the highest unlocked level, from \"Level\" on the first frame") = 0;
  NR_FIELD(Ref<Text>, MissionText, "unused by the menu's steps");
  NR_FIELD(Ref<Text>, LongDescText, "unused by the menu's steps");
  NR_REQUIRED(Ref<GameObject>, LockedBtn, "shown for a locked level");
  NR_REQUIRED(Ref<GameObject>, Selectbtn, "shown for an open level; starts it");
  NR_REQUIRED(Ref<GameObject>, LockedPanel, "the locked-level message");
  NR_REQUIRED(Ref<AudioSource>, ad, "the menu's sound source");
  NR_REQUIRED(ClipRef, btnclick, "the click");

  // The first menu controller created whose scene still runs (one whose scene is gone reads as
  // unset, and the next one created takes over).
  static inline Ref<UMP_Manager> instance;

  static void reflect(TypeBuilder<UMP_Manager>& t);
  void check_data(std::vector<std::string>& problems) const override;
  void check_scene(const std::vector<const GameObject*>& roots, std::vector<std::string>& problems) const override;
  void awake() override;
  void start() override;

  void CheckLevelLocked(int currentLevel);
  void SelectLevel();
  void BackToHome();
  void LockedDeteted();
  void CloseThisPanel(GameObject* panel);
  void ChangeWindow(int id);
  void ShowDialog(int indexDialog);
  void ShowDialog(int indexDialog, const std::string& text);
  void SocialButton(const std::string& url);
  void QuitApp();

  int current_window() const { return CurrentWindow; }

 private:
  void build_tiles();
  void click();

  int CurrentWindow = -1;
};

}  // namespace nr::game
