#pragma once
#include "platform/core/component.hpp"

namespace tv {

class FollowCamera;
class GamePlay;

/// Keys of a circuit race: P or the back key pauses and resumes, C changes the camera view; on a
/// result panel Return takes the next level (after a win), R races again and the back key goes
/// home to the circuit menu.
class RaceKeys final : public Behaviour<RaceKeys> {
  public:
    static constexpr const char* kTypeName = "RaceKeys";
    void start() override;
    void update() override;

    Ref<GamePlay> race;
    Ref<FollowCamera> camera;

  private:
    void onResultPanel(GamePlay& gp, bool back);
};

}  // namespace tv
