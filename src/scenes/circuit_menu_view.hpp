#pragma once
#include <string>
#include <vector>

#include "platform/core/component.hpp"

namespace tv {

class MainMenuManager;
class Button;
class Text;

/// Turns the garage's stand slowly, and the car on show with it.
class CircuitTurntable final : public Behaviour<CircuitTurntable> {
  public:
    static constexpr const char* kTypeName = "CircuitTurntable";
    void update() override;
    Ref<MainMenuManager> menu;
    Ref<GameObject> stand;
    float degreesPerSecond = 14;
};

/// The name, the line about it and the top speed of the car on show, under the garage's stand.
class GarageCarLine final : public Behaviour<GarageCarLine> {
  public:
    static constexpr const char* kTypeName = "GarageCarLine";
    void update() override;
    Ref<MainMenuManager> menu;
    Text* title = nullptr;
    Text* details = nullptr;

  private:
    int shown_ = -1;
};

/// Under the track picker: the picked track's name and kind; under the direction toggle, which
/// way the quick race will run (a lap circuit only its normal way).
class QuickRaceLines final : public Behaviour<QuickRaceLines> {
  public:
    static constexpr const char* kTypeName = "QuickRaceLines";
    void update() override;
    Ref<MainMenuManager> menu;
    Text* track = nullptr;
    Text* direction = nullptr;

  private:
    int shownTrack_ = 0;
    int shownWay_ = -1;
};

/// The circuit menu's keys: the back key closes what is open (the quit question, a screen, the
/// lineup, the garage) and on the main screen goes back to the highway menu. It also puts away the busy
/// indicator the way in started.
/// (The main screen's back is the highway button's: the loading panel home.)
class CircuitMenuKeys final : public Behaviour<CircuitMenuKeys> {
  public:
    static constexpr const char* kTypeName = "CircuitMenuKeys";
    void start() override;
    void update() override;
    Ref<MainMenuManager> menu;
    Ref<GameObject> mainPanel;
    Ref<GameObject> garagePanel;
    std::vector<Ref<GameObject>> screens;  ///< opened from the main panel; back returns to it
    Ref<GameObject> home;                  ///< the loading panel back to the highway menu
    Ref<GameObject> lineup;                ///< the lineup screen; back returns to the garage
    Ref<Button> lineupBack;                ///< the lineup's own back button, which does that

  private:
    void back();
};

}  // namespace tv
