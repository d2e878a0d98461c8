// RenderSettings: the checks of its data.
#include "engine/render/render_settings.h"

#include <cmath>

namespace nr {

NR_REGISTER_COMPONENT(RenderSettings)

void RenderSettings::check_data(std::vector<std::string>& problems) const {
  if (!(ambient.r >= 0 && ambient.g >= 0 && ambient.b >= 0) || !std::isfinite(ambient.r + ambient.g + ambient.b))
    problems.push_back("the ambient light must be a finite colour, not negative");
}

}  // namespace nr
