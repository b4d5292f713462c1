#pragma once
#include <vector>

#include "platform/surface/platform.hpp"

namespace tv {

class GamePlay;

/// Counts a racing car's checkpoints and laps on a lap circuit and reports its finish to the race
/// controller. Checkpoints count only in driving order: slot 0 starts and ends each lap, and the
/// pass of slot 0 that ends the last lap is the finish. The player's car (tagged "Player") also
/// updates the lap display as each new lap begins.
class RallyController : public Behaviour<RallyController> {
  public:
    static constexpr const char* kTypeName = "RallyController";
    static void describe(TypeBuilder<RallyController>& t);

    RallyController();

    /// Takes the track, the laps and, on a lap circuit, its four checkpoints from the race.
    void start() override;
    void onTriggerEnter(Collider& other) override;

    std::vector<Ref<GameObject>>
        RallyPoints;               ///< the circuit's checkpoints in order; slot 0 start and finish
    int currentPoint = 0;          ///< index of the checkpoint expected next
    int currentlap = 1;            ///< lap being driven, 1..totalLaps
    int count = 0;                 ///< checkpoints taken in this lap cycle, 0..4
    int totalLaps = 0;             ///< laps of the race
    int RallyTrack = 0;            ///< track number of the race
    Ref<GamePlay> GamePlayScript;  ///< the race controller

  private:
    void checkpointTaken();
};

}  // namespace tv
