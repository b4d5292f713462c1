#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// The start scene's script: the busy indicator turns while the game opens, and two seconds of
/// game time after it starts the menu (build index 1) loads in the background and takes over.
class SplashScript : public Behaviour<SplashScript> {
  public:
    static constexpr const char* kTypeName = "SplashScript";
    static void describe(TypeBuilder<SplashScript>& t) { t.op("MenuLoadCall", &SplashScript::MenuLoadCall); }

    /// Seconds of game time between the start and the menu load.
    static constexpr float kMenuDelay = 2;

    void awake() override;
    void start() override;
    /// Begins loading the menu in the background.
    void MenuLoadCall();
    /// The routine that starts the busy indicator in its small inverted style.
    Routine Load();
};

}  // namespace tv
