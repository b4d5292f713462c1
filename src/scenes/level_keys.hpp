#pragma once
#include "platform/core/component.hpp"

namespace tv {

class FollowCamera;
class GameMangerScript;
class Horn_script;

/// The level's keys on a desktop, doing what the on-screen buttons do: N nitro, H horn, P or the
/// back key (Escape) pause and resume; on a result panel Return takes Next, R restarts and the
/// back key goes home; C changes the camera view. A gamepad's Back button pauses too.
class LevelKeys : public Behaviour<LevelKeys> {
  public:
    static constexpr const char* kTypeName = "LevelKeys";

    void start() override;
    void update() override;

    Ref<GameMangerScript> level;
    Ref<Horn_script> horn;
    Ref<FollowCamera> camera;

  private:
    void onResultPanel(GameMangerScript& gm, bool back);
};

}  // namespace tv
