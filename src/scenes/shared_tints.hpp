#pragma once
#include <glm/glm.hpp>

#include "platform/core/material.hpp"

namespace tv {

/// One material per colour (and glow), shared by every prop of a scene that wears it so that they
/// draw together. RGBA 0..1; `emission` 0 lit by the sun .. 1 glowing.
MaterialPtr sharedTint(const glm::vec4& color, float emission = 0);

}  // namespace tv
