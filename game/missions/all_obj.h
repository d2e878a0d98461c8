// AllObj: the briefing texts of one level, as the objective panel shows them.
#pragma once

#include <string>

#include "engine/reflect/record.h"

namespace nr::game {

struct AllObj {
  NR_RECORD(AllObj)
  NR_FIELD(std::string, missionLine, "the mission line");
  NR_FIELD(std::string, line1, "first line");
  NR_FIELD(std::string, line2, "second line");
  NR_FIELD(std::string, bullet1, "first bullet");
  NR_FIELD(std::string, bullet2, "second bullet");
  NR_FIELD(std::string, bullet3, "third bullet");
  NR_FIELD(std::string, Story, "the story text");
};

}  // namespace nr::game
