#pragma once
#include <vector>

#include "platform/core/component.hpp"

namespace tv {

class Button;
class Engine;

/// The class-wide list of the scene's on-screen driving buttons (`RCCButtons.rccUIButtons`), kept
/// in the engine's statics so that hide, show and CancelInputs need no component.
struct RCCButtonsStatics {
    /// The button of every on-screen driving control, in the order they were found.
    std::vector<Ref<Button>> rccUIButtons;
};

/// Fills the list of the scene's on-screen driving buttons (pedals, steer buttons, steering
/// wheel) when it starts, so that the level can hide them during its countdown.
class RCCButtons : public Behaviour<RCCButtons> {
  public:
    static constexpr const char* kTypeName = "RCCButtons";
    static void describe(TypeBuilder<RCCButtons>& t);

    void start() override;

    /// Switches off the image of every listed button: it neither shows nor takes touches.
    static void hide(Engine& engine);
    /// Switches the images on again.
    static void show(Engine& engine);
    /// Drops the input value of every listed control to 0 at once (releases every pedal).
    static void CancelInputs(Engine& engine);

    /// Number of listed buttons, for snapshots.
    int buttonCount() const;

  private:
    void hideAll() { hide(engine()); }
    void showAll() { show(engine()); }
    void cancelAll() { CancelInputs(engine()); }
};

}  // namespace tv
