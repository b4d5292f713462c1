/*
 * Scales the alpha of a subtree's images and texts along a timetable. start records each part's
 * alpha and applies the strength at time 0; update adds up game time and applies the strength for
 * it. strengthAt depends only on the settings and the time given.
 */
#include "presentation/PictureFade.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace tv {

void PictureFade::describe(TypeBuilder<PictureFade>& t) {
    t.field("delay", &PictureFade::delay)
        .field("fadeInSeconds", &PictureFade::fadeInSeconds)
        .field("holdSeconds", &PictureFade::holdSeconds)
        .field("fadeOutSeconds", &PictureFade::fadeOutSeconds);
    t.reading("strength", &PictureFade::strength);
}

float PictureFade::strengthAt(float seconds) const {
    float t = seconds - delay;
    if (t < 0)
        return 0;
    // A fade-in of 0 fails this test, so the division never sees a zero.
    if (t < fadeInSeconds)
        return t / fadeInSeconds;
    // From here t counts from the end of the hold. With the defaults, 1.8 s gives 1.8 - 1.6 = 0.2,
    // half of the 0.4 s fade-out: strength 0.5.
    t -= std::max(fadeInSeconds, 0.0f) + std::max(holdSeconds, 0.0f);
    if (t < 0 || fadeOutSeconds < 0)
        return 1;
    return t < fadeOutSeconds ? 1 - t / fadeOutSeconds : 0;
}

void PictureFade::start() {
    // Gathered once: the frames that follow only write colours.
    std::vector<Image*> foundImages;
    std::vector<Text*> foundTexts;
    gameObject().getComponentsInChildren(foundImages, true);
    gameObject().getComponentsInChildren(foundTexts, true);
    for (Image* image : foundImages)
        images.push_back({image, image->color().a});
    for (Text* text : foundTexts)
        texts.push_back({text, text->color().a});
    apply(strengthAt(0));
}

void PictureFade::update() {
    elapsed += time().deltaTime;
    apply(strengthAt(elapsed));
}

void PictureFade::apply(float strength) {
    // The initial -1 matches no real strength, so the first call writes the colours.
    if (strength == shown)
        return;
    shown = strength;
    for (const Faded<Image>& f : images)
        if (Image* image = f.part.get()) {
            Color c = image->color();
            // Scales the recorded alpha, as scaling the current one would compound frame by frame.
            c.a = f.alpha * strength;
            image->setColor(c);
        }
    for (const Faded<Text>& f : texts)
        if (Text* text = f.part.get()) {
            Color c = text->color();
            c.a = f.alpha * strength;
            text->setColor(c);
        }
}

}  // namespace tv
