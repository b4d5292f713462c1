#pragma once
#include <vector>

#include "platform/core/component.hpp"

namespace tv {

class TrafficController;

/// Keeps a level's traffic from locking up for good. Traffic drivers see only ahead: two cars
/// that end up nosed into each other (a car moving over round a closed lane into one beside it, a
/// car knocked across a lane) each see the other and both stand for ever, and everything behind
/// them with them. Once a second this looks at the drivers under its object: of two cars that
/// have stood nosed into each other for `patience` seconds, the one behind leaves the road (it
/// goes back to its path's restarting point, far behind), and the one ahead drives on.
class TrafficJamRelief : public Behaviour<TrafficJamRelief> {
  public:
    static constexpr const char* kTypeName = "TrafficJamRelief";
    static void describe(TypeBuilder<TrafficJamRelief>& t);

    void start() override;
    /// One look over the traffic (every second).
    void LookOver();

    float patience = 4;  ///< seconds two cars may stand nosed into each other
    /// Cars whose centres are closer than this count as nosed into each other, scene units.
    float overlap = 4.2f;

  private:
    void sendBack(TrafficController& car);

    std::vector<Ref<TrafficController>> drivers_;
    std::vector<float> standing_;  ///< seconds each has stood, braked
};

}  // namespace tv
