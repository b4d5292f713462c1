/*
 * Draws the adverts, busy square and notices that lie over the game. Each loaded scene gets a
 * fresh canvas with all the parts hidden, and at each frame's end the refresh methods read the
 * platform's services and show, hide or rewrite those parts. The buttons change only the advert
 * service; the panels follow at the next refresh. The store notice and its countdown are kept in
 * the overlay and not in the canvas, so a notice carries on across a scene change.
 */
#include "app/window_overlay.hpp"

#include <cmath>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/services/ads_service.hpp"
#include "platform/services/device.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/text.hpp"
#include "scenes/ui_builder.hpp"

namespace tv {
namespace {

constexpr int kOverlaySortOrder = 1000;  // above every canvas of the game
constexpr Color kShade{0.02f, 0.02f, 0.04f, 0.94f};
constexpr Color kStrip{0.96f, 0.96f, 0.92f, 1};
constexpr Color kInk{0.1f, 0.1f, 0.12f, 1};
constexpr Color kAccent{1, 0.78f, 0.2f, 1};

// Touches the object only when its state differs, so the refresh methods can call this every
// frame. The reference is tested first, because no part exists until a scene has been built.
void setShown(const Ref<GameObject>& object, bool shown) {
    if (object && object->activeSelf() != shown)
        object->setActive(shown);
}

}  // namespace

WindowOverlay::WindowOverlay(Engine& engine) : engine_(engine) {}

void WindowOverlay::onSceneLoaded(Engine&, Scene& scene) {
    build(scene);
}

void WindowOverlay::build(Scene& scene) {
    GameObject& canvas = ui::canvas(scene, "SystemOverlay", kOverlaySortOrder);

    GameObject& banner = ui::box(scene, canvas, "BannerAdvert", {0.5f, 0}, {0, 45}, {728, 90});
    banner.addComponent<Image>().setColor(kStrip);
    ui::label(scene, banner, "Text", "Advert  ·  Torvanta Garage: new paint colours every week", {0.5f, 0.5f},
              {0, 0}, {700, 80}, 22, kInk);
    banner_ = &banner;

    GameObject& interstitial = ui::panel(scene, canvas, "InterstitialAdvert", kShade);
    ui::label(scene, interstitial, "Title", "ADVERT", {0.5f, 0.65f}, {0, 0}, {900, 90}, 64, kAccent);
    ui::label(scene, interstitial, "Body", "Race the highway at night in the next update", {0.5f, 0.52f},
              {0, 0}, {1000, 60}, 30);
    // The countdown labels and the notice text are plain pointers into this scene's canvas. Each
    // build must set them again, or they would still point at the previous scene's labels.
    interstitialCountdown_ =
        &ui::label(scene, interstitial, "Countdown", "", {0.5f, 0.42f}, {0, 0}, {600, 50}, 26);
    Button& close = ui::button(scene, interstitial, "Close", "Close", {0.5f, 0.28f}, {0, 0}, {240, 70});
    // The listener keeps a pointer to this overlay, which must therefore outlive the button. It
    // does not hide the panel itself: refreshAdverts does that once the service says the advert no
    // longer runs.
    close.addListener([this] { engine_.platform().ads.closeInterstitial(); });
    interstitial_ = &interstitial;

    GameObject& video = ui::panel(scene, canvas, "RewardedVideo", kShade);
    ui::label(scene, video, "Title", "REWARDED VIDEO", {0.5f, 0.65f}, {0, 0}, {900, 90}, 56, kAccent);
    videoCountdown_ = &ui::label(scene, video, "Countdown", "", {0.5f, 0.5f}, {0, 0}, {800, 60}, 34);
    Button& skip =
        ui::button(scene, video, "Skip", "Skip", {0.5f, 0.3f}, {0, 0}, {240, 70}, {0.6f, 0.2f, 0.2f, 1});
    skip.addListener([this] { engine_.platform().ads.skipRewardedVideo(); });
    video_ = &video;

    GameObject& busy = ui::box(scene, canvas, "BusyIndicator", {1, 0}, {-60, 60}, {48, 48});
    busy.addComponent<Image>().setColor(kAccent);
    busy.getComponent<Image>()->setSprite("rounded");
    // The square takes no touches, so a press on it can reach what lies beneath.
    busy.getComponent<Image>()->setRaycastTarget(false);
    busy_ = &busy;

    GameObject& notice = ui::box(scene, canvas, "Notice", {0.5f, 1}, {0, -40}, {1200, 56});
    notice.addComponent<Image>().setColor({0, 0, 0, 0.75f});
    notice.getComponent<Image>()->setRaycastTarget(false);
    noticeText_ = &ui::label(scene, notice, "Text", "", {0.5f, 0.5f}, {0, 0}, {1180, 50}, 22);
    notice_ = &notice;

    // Hidden until a refresh finds a reason to show them, so a new scene does not open under an
    // advert panel that nothing asked for.
    for (const Ref<GameObject>& part : {banner_, interstitial_, video_, busy_, notice_})
        part->setActive(false);
}

void WindowOverlay::onFrameEnd(Engine& engine) {
    refreshAdverts(engine);
    refreshBusyIndicator(engine);
    refreshNotice(engine);
}

void WindowOverlay::refreshAdverts(Engine& engine) {
    const AdsService* ads = &engine.platform().ads;
    // At most one kind of advert shows at a time: the video hides the interstitial, and either of
    // them hides the banner. The banner comes back by itself when they end, if the service still
    // wants it shown.
    const bool videoOn = ads && ads->rewardedVideo().running();
    const bool interstitialOn = ads && ads->interstitial().running() && !videoOn;
    setShown(banner_, ads && ads->bannerShown() && !videoOn && !interstitialOn);
    setShown(interstitial_, interstitialOn);
    setShown(video_, videoOn);
    if (videoOn && videoCountdown_)
        videoCountdown_->setText("Reward in " + std::to_string(ads->rewardedVideo().displayedSeconds()) +
                                 " s");
    if (interstitialOn && interstitialCountdown_)
        interstitialCountdown_->setText("Closes in " +
                                        std::to_string(ads->interstitial().displayedSeconds()) + " s");
}

void WindowOverlay::refreshBusyIndicator(Engine& engine) {
    const Device* device = &engine.platform().device;
    const bool spinning = device && device->busyIndicatorSpinning();
    setShown(busy_, spinning);
    if (spinning && busy_) {
        // A turning square reads as "working" at any size.
        const float degrees = std::fmod(static_cast<float>(device->busyIndicatorSeconds()) * 360.0f, 360.0f);
        // One full turn a second: after 1.25 seconds the product is 450, the remainder 90, and the
        // square stands at -90 degrees.
        busy_->transform().setLocalEulerAngles({0, 0, -degrees});
    }
}

void WindowOverlay::refreshNotice(Engine& engine) {
    // Advanced before new notices are looked for, so one that starts in this frame keeps its full
    // time.
    storeNoticeCountdown_.advance(engine.time().unscaledDeltaTime);
    // The store speaks at start and whenever saving stops or starts working again.
    const PrefStore& store = engine.platform().store;
    // The count of notices already seen marks what is new. If several arrived since the last
    // frame, only the newest is shown: going from 0 to 2 shows the second and skips the first.
    if (store.notices().size() > storeNoticesSeen_) {
        storeNoticesSeen_ = store.notices().size();
        storeNotice_ = store.notices().back();
        storeNoticeCountdown_.start(kStoreNoticeSeconds);
    }
    const bool savingFails = !store.saveProblem().empty();
    const Device* device = &engine.platform().device;
    std::string text;
    // A running device notice hides the store's, whose countdown goes on meanwhile. A store notice
    // with 4 seconds left when a 6 second device notice starts is not seen again, unless saving
    // still fails: then its text returns and stays until saving works.
    if (device && device->noticeCountdown().running())
        text = device->noticeText();
    else if (storeNoticeCountdown_.running() || (savingFails && !storeNotice_.empty()))
        text = storeNotice_;
    setShown(notice_, !text.empty());
    // Set only when the words change; a newly built label is empty, so it gets a notice that is
    // still running.
    if (!text.empty() && noticeText_ && noticeText_->text() != text)
        noticeText_->setText(text);
}

}  // namespace tv
