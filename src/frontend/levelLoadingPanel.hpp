#pragma once
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/engine.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"

namespace tv {

/// A loading panel that brings back the menu: each time it is shown the menu (build index 1)
/// starts loading in the background, held back until the panel's bar has filled; the bar gains
/// 0.01 every 0.07 seconds of game time while the text cycles one, two and three dots.
class levelLoadingPanel : public Behaviour<levelLoadingPanel> {
  public:
    static constexpr const char* kTypeName = "levelLoadingPanel";
    static void describe(TypeBuilder<levelLoadingPanel>& t) {
        t.field("slider", &levelLoadingPanel::slider).field("loadingTxt", &levelLoadingPanel::loadingTxt);
        t.reading("n", &levelLoadingPanel::tick);
        t.op("AdvanceLoading", &levelLoadingPanel::AdvanceLoading);
    }

    /// Seconds of game time between two ticks.
    static constexpr float kTickSeconds = 0.07f;
    /// What one tick adds to the bar.
    static constexpr float kTickProgress = 0.01f;
    // The three texts; their trailing blanks keep the word still as the dots change.
    static constexpr const char* kTwoDots = "Loading . .  ";
    static constexpr const char* kThreeDots = "Loading . . .";
    static constexpr const char* kOneDot = "Loading .    ";

    void onEnable() override;
    /// One tick: the bar grows, the switch is allowed once it is full, the dots move on.
    void AdvanceLoading();

    /// The tick counter of the dots, 0..8.
    int tick() const { return n; }
    /// The background load begun when the panel was last shown, or nullptr.
    const std::shared_ptr<SceneLoad>& load() const { return async; }

    Ref<Slider> slider;
    Ref<Text> loadingTxt;

  private:
    int n = 0;
    std::shared_ptr<SceneLoad> async;
};

}  // namespace tv
