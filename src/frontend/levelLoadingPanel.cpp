/*
 * Runs a held-back menu load beside a repeating tick that fills the bar and then releases the
 * load.
 */
#include "frontend/levelLoadingPanel.hpp"

#include "state/scene_names.hpp"

namespace tv {

void levelLoadingPanel::onEnable() {
    async = engine().loadSceneAsync(scenes::kMainMenuIndex);
    if (async)
        async->allowSceneActivation = false;
    invokeRepeating(&levelLoadingPanel::AdvanceLoading, 0, kTickSeconds);
}

void levelLoadingPanel::AdvanceLoading() {
    if (Slider* bar = slider.get()) {
        bar->setValue(bar->value() + kTickProgress);
        // The bar holds its value at its maximum, so a full bar reads exactly 1.
        if (bar->value() == 1.0f && async)
            async->allowSceneActivation = true;
    }
    // The text follows the count before this tick: it changes at 2, 5 and 8, and 8 wraps to 0, so
    // a cycle is nine ticks.
    const int k = n;
    n = k + 1;
    if (Text* text = loadingTxt.get()) {
        if (k == 2)
            text->setText(kTwoDots);
        else if (k == 5)
            text->setText(kThreeDots);
        else if (k == 8)
            text->setText(kOneDot);
    }
    if (k == 8)
        n = 0;
}

}  // namespace tv
