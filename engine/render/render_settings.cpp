// RenderSettings: the checks of its data.
#include "engine/render/render_settings.h"

#include <cmath>

#include <fmt/format.h>

namespace nr {

NR_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::check_data(std::vector<std::string>& problems) const {
  if (!(fog_start >= 0) || !(fog_end > fog_start) || !std::isfinite(fog_end))
    problems.push_back(fmt::format("the fog must begin at 0 or farther and close in beyond "
                                   "where it begins (fog_start {}, fog_end {})", fog_start, fog_end));
  if (!(ambient.r >= 0 && ambient.g >= 0 && ambient.b >= 0))
    problems.push_back("the ambient light must not be negative");
}

}  // namespace nr
