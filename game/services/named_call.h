// Calls into components of other subsystems that the services reach by their registered type
// name (the level's GeneralController, the scene's CustomLoading), so the services need not
// link the libraries that define them: the first active component of that type in the running
// scenes gets the named operation, through the world's call boundary.
#pragma once

#include <string_view>

#include "engine/reflect/op_arg.h"

namespace nr {
class Component;
class World;
}  // namespace nr

namespace nr::game {

// The first component of the registered type (or a type derived from it) on an active object,
// in scene order; null when the type is not registered or none is active.
Component* find_active_component(World& world, std::string_view type_name);

// Calls `operation` on that component. A number argument is passed to an operation that takes
// a whole number, and the other way round. False when there is no such component or operation
// (a missing operation or an argument of another kind is logged), or the call failed.
bool call_named_op(World& world, std::string_view type_name, std::string_view operation, const OpArg& arg = {});

}  // namespace nr::game
