#pragma once
#include "platform/core/component.hpp"

namespace tv {

class Light;

/// Lights a level scene for the sky it has once its level is chosen (the level's own sky, or the
/// one the level rules pick): the sun's colour, strength and height, the ambient light and the
/// haze follow the sky, so that a level at dusk is lit as dusk. Starts after the level controller.
class SkyLighting : public Behaviour<SkyLighting> {
  public:
    static constexpr const char* kTypeName = "SkyLighting";
    static void describe(TypeBuilder<SkyLighting>& t);

    void start() override;

    Ref<Light> sun;
    /// Heading the sunlight travels along, degrees (from behind the player's left on the roads).
    float sunHeading = 0;
};

}  // namespace tv
