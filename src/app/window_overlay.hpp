#pragma once
#include <cstddef>
#include <string>

#include "platform/core/handle.hpp"
#include "platform/core/subsystem.hpp"
#include "platform/services/real_countdown.hpp"

namespace tv {

class Engine;
class GameObject;
class Text;

/// What the operating system and the advertising service would put over the game in a window:
/// the banner strip, interstitial adverts, the rewarded video with its countdown and skip button,
/// the busy indicator and one-line notices (a recovered store, a shared link). Built as a top
/// canvas in every scene, so the interface drawing and touch handling are the game's own; the
/// full-screen adverts catch every touch, as they would on a phone. Window runs only.
class WindowOverlay final : public Subsystem {
  public:
    explicit WindowOverlay(Engine& engine);

    void onSceneLoaded(Engine& engine, Scene& scene) override;
    void onFrameEnd(Engine& engine) override;

    /// Real seconds a store notice (a recovered store, saving working again) stays up; one saying
    /// that saving fails stays for as long as it does.
    static constexpr float kStoreNoticeSeconds = 10;

  private:
    void build(Scene& scene);
    void refreshAdverts(Engine& engine);
    void refreshBusyIndicator(Engine& engine);
    void refreshNotice(Engine& engine);

    Engine& engine_;
    Ref<GameObject> banner_;
    Ref<GameObject> interstitial_;
    Ref<GameObject> video_;
    Ref<GameObject> busy_;
    Ref<GameObject> notice_;
    Text* videoCountdown_ = nullptr;
    Text* interstitialCountdown_ = nullptr;
    Text* noticeText_ = nullptr;
    std::string storeNotice_;
    std::size_t storeNoticesSeen_ = 0;
    RealCountdown storeNoticeCountdown_;
};

}  // namespace tv
