// AllObj: the briefing texts of one level, as the objective panel shows them.
#pragma once

#include <string>

#include "engine/reflect/record.h"

namespace nr::game {

struct AllObj {
  std::string missionLine;
  std::string line1;
  std::string line2;
  std::string bullet1;
  std::string bullet2;
  std::string bullet3;
  std::string Story;

  static void reflect(RecordBuilder<AllObj>& r) {
    r.field("missionLine", &AllObj::missionLine);
    r.field("line1", &AllObj::line1);
    r.field("line2", &AllObj::line2);
    r.field("bullet1", &AllObj::bullet1);
    r.field("bullet2", &AllObj::bullet2);
    r.field("bullet3", &AllObj::bullet3);
    r.field("Story", &AllObj::Story);
  }
};

}  // namespace nr::game
