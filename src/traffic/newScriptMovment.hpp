#pragma once
#include "platform/surface/platform.hpp"

namespace tv {

/// Makes a car's body blink after it is knocked by traffic: a collision with a body tagged
/// "left" or "Traffic" hides and shows `chasis` three times over the next 1.1 s (off at 0.2,
/// on at 0.4, off at 0.5, on at 0.7, off at 0.9, on at 1.1). Each knock runs its own series.
class newScriptMovment : public Behaviour<newScriptMovment> {
  public:
    static constexpr const char* kTypeName = "newScriptMovment";
    static void describe(TypeBuilder<newScriptMovment>& t);

    void onCollisionEnter(const Collision& collision) override;

    /// Shows `chasis`.
    void On();
    /// Hides `chasis`.
    void Off();

    Ref<GameObject> chasis;  ///< the car body that blinks
};

}  // namespace tv
