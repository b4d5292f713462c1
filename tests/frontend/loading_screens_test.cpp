// The waits between scenes: the splash screen, the loading panel, the loading cover, the tips,
// and the menu's first-time hints.
#include "frontend/OFFloadingScrn.hpp"
#include "frontend/PANEL_OFF.hpp"
#include "frontend/SplashScript.hpp"
#include "frontend/blinkscript.hpp"
#include "frontend/levelLoadingPanel.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/ui_animation.hpp"
#include "state/scene_names.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {
namespace {

// Builds a bare scene for each wait, runs the engine for a measured time or number of ticks, and
// checks what shows, what is logged and which scene is active. LoadingTest registers a splash and
// a stub menu for the background loads to land in. LoadingPanelTest adds a hidden panel; its
// build() must run first, as it fills the pointers that the other helpers and the tests use.
constexpr float kFrame = 1.0f / 60;

class LoadingTest : public GameTest {
  protected:
    LoadingTest() {
        engine.buildList().add(scenes::Splash,
                               [](Scene& s) { s.createObject("Splash").addComponent<SplashScript>(); });
        engine.buildList().add(scenes::MainMenuScene, [](Scene& s) { s.createObject("Menu"); });
    }
    bool logged(const std::string& line) { return engine.log().contains(line); }
};

TEST_F(LoadingTest, TheSplashAsksForTheMenuTwoSecondsAfterItStartsNotBefore) {
    // Zero would freeze a wait counted in scaled time, so the 1 expected after the first frame
    // shows that the splash restores the scale itself.
    engine.setTimeScale(0);  // as a level may leave it
    engine.loadSceneNow(scenes::Splash);
    engine.runFrame(kFrame);
    EXPECT_EQ(engine.timeScale(), 1.0f);
    EXPECT_TRUE(platform().device.busyIndicatorSpinning());
    EXPECT_EQ(platform().device.busyIndicatorStyle(), BusyIndicatorStyle::SmallInverted);
    EXPECT_TRUE(logged("start loading"));
    // With the first frame's 1/60 s this makes about 1.967 s, just short of two; the 0.1 s below
    // brings it to about 2.067 s.
    step(1.95f);
    EXPECT_FALSE(logged("yes loading"));
    EXPECT_EQ(scene().name(), scenes::Splash);
    step(0.1f);
    EXPECT_TRUE(logged("yes loading")) << "asked for at two seconds";
    // The background load takes its time; then the menu replaces the splash.
    step(1);
    EXPECT_EQ(scene().name(), scenes::MainMenuScene);
}

class LoadingPanelTest : public LoadingTest {
  protected:
    /// A hidden loading panel with its bar starting at `start`; shown by show().
    void build(float start) {
        load("MenuLive", [this, start](Scene& s) {
            panel = &s.createObject("LoadingPanel");
            // Hidden before the loader is added, so that the ticks and the load begin when a test
            // shows the panel and can be counted from there.
            panel->setActive(false);
            loader = &panel->addComponent<levelLoadingPanel>();
            bar = &s.createObject("Bar", panel).addComponent<Slider>();
            bar->setValue(start);
            text = &s.createObject("Text", panel).addComponent<Text>();
            text->setText("Loading");
            loader->slider = bar;
            loader->loadingTxt = text;
        });
    }
    /// Shows the panel and runs `ticks` ticks of the bar (the first runs with the showing).
    void showAndTick(int ticks) {
        panel->setActive(true);
        runTicks(ticks);
    }
    void runTicks(int ticks) {
        // Frames of exactly one tick, so that tick k ends frame k.
        for (int i = 0; i < ticks; ++i)
            engine.runFrame(levelLoadingPanel::kTickSeconds);
    }
    GameObject* panel = nullptr;
    levelLoadingPanel* loader = nullptr;
    Slider* bar = nullptr;
    Text* text = nullptr;
};

TEST_F(LoadingPanelTest, TheDotsChangeOnTicksThreeSixAndNineAndThenEveryThirdTick) {
    build(0);
    std::vector<std::string> shown;
    panel->setActive(true);
    for (int tick = 1; tick <= 15; ++tick) {
        runTicks(1);
        shown.push_back(text->text());
    }
    const std::string two = "Loading . .  ", three = "Loading . . .", one = "Loading .    ";
    // The scene's own text stays for ticks 1 and 2; then two, three and one dot hold for three
    // ticks each, a cycle of nine, so tick 12 shows two dots again and tick 15 three.
    const std::vector<std::string> expected{"Loading", "Loading", two, two, two, three, three, three,
                                            one,       one,       one, two, two, two,   three};
    EXPECT_EQ(shown, expected);
}

TEST_F(LoadingPanelTest, AnEmptyBarLetsTheMenuInOnItsHundredAndFirstTick) {
    build(0);
    showAndTick(100);
    // Held here because the loader goes with its scene, while the flag is checked again after the
    // menu has taken over.
    const std::shared_ptr<SceneLoad> menuLoad = loader->load();
    ASSERT_NE(menuLoad, nullptr);
    EXPECT_LT(bar->value(), 1.0f) << "a hundred additions of 0.01 stop just short of 1";
    EXPECT_FALSE(menuLoad->allowSceneActivation);
    EXPECT_EQ(scene().name(), "MenuLive") << "loaded seconds ago, but held back while the bar fills";
    float last = 0;
    // The bar goes with its scene too, so a listener keeps its last value. From just under 1,
    // another 0.01 would give about 1.01; the exact 1 expected shows that the value is capped.
    bar->addListener([&last](float value) { last = value; });
    runTicks(1);
    EXPECT_EQ(last, 1.0f);
    EXPECT_TRUE(menuLoad->allowSceneActivation);
    EXPECT_EQ(scene().name(), scenes::MainMenuScene) << "the menu takes over as the bar fills";
}

TEST_F(LoadingPanelTest, ABarThatStartsHalfFullLetsTheMenuInAfterAboutFiftyTicks) {
    build(0.5f);
    // The half left to fill takes 0.5 / 0.01 = 50 ticks. Stopping at 48 (about 0.98) and then
    // going on to 52 leaves room for rounding on either side.
    showAndTick(48);
    const std::shared_ptr<SceneLoad> menuLoad = loader->load();
    EXPECT_FALSE(menuLoad->allowSceneActivation);
    runTicks(4);
    EXPECT_TRUE(menuLoad->allowSceneActivation);
    EXPECT_EQ(scene().name(), scenes::MainMenuScene);
}

TEST_F(LoadingPanelTest, ShowingThePanelAgainBeginsAnotherLoad) {
    build(0);
    showAndTick(3);
    // Keeping the first load alive means the second cannot reuse its address, so different
    // pointers really mean different loads.
    const std::shared_ptr<SceneLoad> first = loader->load();
    panel->setActive(false);
    showAndTick(1);
    EXPECT_NE(loader->load(), first);
    EXPECT_FALSE(loader->load()->allowSceneActivation);
}

TEST_F(LoadingTest, TheCoverGoesAfterTwoSecondsAndTheTipsAfterFour) {
    GameObject *cover = nullptr, *tips = nullptr, *first = nullptr;
    load("Menu", [&](Scene& s) {
        GameObject& canvas = s.createObject("Canvas");
        // Created first, so it starts as sibling 0, under the rest; after the first frame it must
        // be last, with Buttons moved down from 1 to 0.
        cover = &s.createObject("Cover", &canvas);
        cover->addComponent<OFFloadingScrn>();
        first = &s.createObject("Buttons", &canvas);
        tips = &s.createObject("Tips", &canvas);
        s.createObject("TipTimer").addComponent<PANEL_OFF>().tipCanVas = tips;
    });
    engine.runFrame(kFrame);
    EXPECT_EQ(cover->parent()->children().back(), cover) << "drawn over its siblings";
    EXPECT_EQ(first->siblingIndex(), 0u);
    // The running totals are about 1.92, 2.12, 3.92 and 4.12 s, one on each side of the two-second
    // and four-second limits.
    step(1.9f);
    EXPECT_TRUE(cover->activeSelf());
    step(0.2f);
    EXPECT_FALSE(cover->activeSelf());
    step(1.8f);
    EXPECT_TRUE(tips->activeSelf());
    step(0.2f);
    EXPECT_FALSE(tips->activeSelf());
}

TEST_F(LoadingTest, TheHintsBlinkUntilThePlayerHasOnceChosenOneWay) {
    for (int off : {0, 1}) {
        SCOPED_TRACE(off);
        // Stored before the scene loads, so that the value is in place when the hints start; 0
        // keeps them blinking and 1 turns them off.
        platform().store.setInt(keys::blinkbtnOff, off);
        std::vector<GameObject*> highlights;
        load("Menu", [&](Scene& s) {
            auto& hints = s.createObject("Hints").addComponent<blinkscript>();
            for (auto field : {&blinkscript::BtnPlayBklink, &blinkscript::BtnCarslcBklink,
                               &blinkscript::BtnModeBklink, &blinkscript::BtnLvlBklink}) {
                GameObject& glow = s.createObject("Glow");
                glow.addComponent<Image>();
                glow.addComponent<UiAnimation>();
                hints.*field = &glow;
                highlights.push_back(&glow);
            }
        });
        engine.runFrame(kFrame);
        for (GameObject* glow : highlights) {
            EXPECT_EQ(glow->getComponent<Image>()->enabled(), off == 0);
            EXPECT_EQ(glow->getComponent<UiAnimation>()->enabled(), off == 0);
        }
    }
}

}  // namespace
}  // namespace tv::testing
