// ScreenName: the dialog screens a level's dialogs table can name.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "engine/reflect/field_codec.h"

namespace nr::game {

// Gives the dialog screens fixed numbers and ties each number to a text name for the reflection
// code. The two lists must change together. The value `none` is 10, so a zeroed variable means
// PauseScreen, not "no screen".
enum class ScreenName : int32_t {
  PauseScreen = 0,
  LevelCompleteScreen = 1,
  LastLevelCompleteScreen = 2,
  RateUsScreen = 3,
  TimesUpScreen = 4,
  GameOverScreen = 5,
  TimeRewardedVideoScreen = 6,
  BulletRewardedVideoScreen = 7,
  VideoNotAvailableScreen = 8,
  PopUpScreen = 9,
  none = 10,
};

}  // namespace nr::game

namespace nr {

template <>
struct EnumNames<game::ScreenName> {
  static const std::vector<std::pair<const char*, game::ScreenName>>* names() {
    using S = game::ScreenName;
    // Built once on the first call and kept until the program ends, so the returned pointer stays
    // valid. The strings repeat the enumerators' spelling, so a renamed enumerator needs its text
    // changed here if the two are to agree.
    static const std::vector<std::pair<const char*, S>> n{
        {"PauseScreen", S::PauseScreen},
        {"LevelCompleteScreen", S::LevelCompleteScreen},
        {"LastLevelCompleteScreen", S::LastLevelCompleteScreen},
        {"RateUsScreen", S::RateUsScreen},
        {"TimesUpScreen", S::TimesUpScreen},
        {"GameOverScreen", S::GameOverScreen},
        {"TimeRewardedVideoScreen", S::TimeRewardedVideoScreen},
        {"BulletRewardedVideoScreen", S::BulletRewardedVideoScreen},
        {"VideoNotAvailableScreen", S::VideoNotAvailableScreen},
        {"PopUpScreen", S::PopUpScreen},
        {"none", S::none}};
    return &n;
  }
};

}  // namespace nr
