#pragma once
#include <glm/vec3.hpp>

#include "platform/core/component.hpp"

namespace tv {

/// Turns its object about its own axes at a steady rate. Each copy starts from its own random
/// angle along `speed`, so a row of copies (fans, wheels, signs) never turns in step.
class Rotate : public Behaviour<Rotate> {
  public:
    static constexpr const char* kTypeName = "Rotate";
    static void describe(TypeBuilder<Rotate>& t);

    void start() override;
    void update() override;
    /// Does nothing; scenes may bind it where a button needs a harmless handler.
    void Main() {}

    glm::vec3 speed{0};  ///< degrees per second of game time about local x, y and z
};

}  // namespace tv
