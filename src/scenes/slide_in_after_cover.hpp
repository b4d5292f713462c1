#pragma once
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "presentation/UI_SlideIn.hpp"

namespace tv {

/// Sits on a cover that hides a screen for its first moments: when the cover goes, the screen's
/// sliding parts start their slide again, so that the player sees them come in instead of finding
/// them at rest. Parts hidden by then are left alone (they slide when they are shown).
class SlideInAfterCover : public Behaviour<SlideInAfterCover> {
  public:
    static constexpr const char* kTypeName = "SlideInAfterCover";
    static void describe(TypeBuilder<SlideInAfterCover>& t) { t.field("screen", &SlideInAfterCover::screen); }

    void start() override {
        std::vector<UI_SlideIn*> found;
        if (GameObject* s = screen.get())
            s->getComponentsInChildren(found, true);
        slides.assign(found.begin(), found.end());
    }
    void onDisable() override {
        for (const Ref<UI_SlideIn>& slide : slides)
            if (UI_SlideIn* part = slide.get(); part && part->isActiveAndEnabled())
                part->OpenWindow();
    }

    Ref<GameObject> screen;  ///< the screen under the cover

  private:
    std::vector<Ref<UI_SlideIn>> slides;
};

}  // namespace tv
