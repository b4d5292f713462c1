// The timed fade of a picture: up out of the dark, held, and gone again.
#include "presentation/PictureFade.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Checks the timed fade from two sides. `strengthAt` is first read directly, as a function of the
// time since the start alone; then the engine runs the component, and the alpha it leaves on a
// picture and on the caption below it is read back. Each `build` loads a new scene and points
// `image` and `text` into it.
class PictureFadeTest : public GameTest {
  protected:
    PictureFade& build() {
        PictureFade* fade = nullptr;
        load("Splash", [&](Scene& s) {
            GameObject& picture = s.createObject("Picture");
            fade = &picture.addComponent<PictureFade>();
            fade->delay = 0.2f;
            fade->fadeInSeconds = 0.5f;
            fade->holdSeconds = 1;
            fade->fadeOutSeconds = 0.25f;
            image = &picture.addComponent<Image>();
            image->setColor({1, 0.5f, 0, 0.8f});
            GameObject& caption = s.createObject("Caption", &picture);
            caption.setActive(false);  // shown later: it still fades with the picture
            text = &caption.addComponent<Text>();
        });
        return *fade;
    }
    Image* image = nullptr;
    Text* text = nullptr;
};

TEST_F(PictureFadeTest, TheTimetableRisesHoldsAndFalls) {
    const PictureFade& fade = build();
    // With a delay of 0.2, a rise of 0.5, a hold of 1 and a fall of 0.25, the corners lie at 0.2,
    // 0.7, 1.7 and 1.95. The rows at 0.45 and 1.825 are halfway up and halfway down.
    const struct {
        float at, strength;
    } table[] = {{0, 0},    {0.1f, 0}, {0.2f, 0},      {0.45f, 0.5f}, {0.7f, 1},
                 {1.2f, 1}, {1.7f, 1}, {1.825f, 0.5f}, {1.95f, 0},    {10, 0}};
    for (const auto& row : table)
        EXPECT_NEAR(fade.strengthAt(row.at), row.strength, 1e-4) << row.at;
}

TEST_F(PictureFadeTest, WithoutAFadeOutThePictureStays) {
    PictureFade& fade = build();
    // A negative fade-out time means the hold has no end.
    fade.fadeOutSeconds = -1;
    EXPECT_EQ(fade.strengthAt(100), 1);
    fade.fadeInSeconds = 0;
    EXPECT_EQ(fade.strengthAt(0.2f), 1) << "no fade in: shown at once after the delay";
    EXPECT_EQ(fade.strengthAt(0.1f), 0);
}

TEST_F(PictureFadeTest, EveryImageAndTextBelowFadesFromItsOwnTransparency) {
    build();
    engine.runFrame(0);
    EXPECT_EQ(image->color().a, 0) << "clear before it comes up";
    EXPECT_EQ(text->color().a, 0);
    step(0.45f);
    // Half strength times the picture's own alpha of 0.8 gives 0.4.
    EXPECT_NEAR(image->color().a, 0.8f * 0.5f, 0.02f);
    EXPECT_NEAR(text->color().a, 0.5f, 0.02f);
    EXPECT_EQ(image->color().r, 1) << "only the transparency changes";
    // Now at 1.05 s, inside the hold; the 2 s after that run past the end at 1.95.
    step(0.6f);
    EXPECT_NEAR(image->color().a, 0.8f, 1e-5);
    step(2);
    EXPECT_EQ(image->color().a, 0);
    EXPECT_EQ(text->color().a, 0);
}

}  // namespace
}  // namespace tv::testing
