// The argument of a named operation called from data (a button's click handler, a session
// script, a delayed call takes none).
#pragma once

#include <string>

#include "engine/core/ref.h"

namespace nr {

class GameObject;

enum class ArgKind { none, boolean, integer, number, string, object };

struct OpArg {
  ArgKind kind = ArgKind::none;
  bool b = false;
  int i = 0;
  float f = 0;
  std::string s;
  Ref<GameObject> object;

  static OpArg none() { return {}; }
  static OpArg of(bool v) { OpArg a; a.kind = ArgKind::boolean; a.b = v; return a; }
  static OpArg of(int v) { OpArg a; a.kind = ArgKind::integer; a.i = v; return a; }
  static OpArg of(float v) { OpArg a; a.kind = ArgKind::number; a.f = v; return a; }
  static OpArg of(std::string v) { OpArg a; a.kind = ArgKind::string; a.s = std::move(v); return a; }
  static OpArg of(const char* v) { return of(std::string(v)); }
};

const char* arg_kind_name(ArgKind k);

}  // namespace nr
