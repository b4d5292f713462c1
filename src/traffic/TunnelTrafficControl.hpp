#pragma once
#include <vector>

#include "platform/surface/platform.hpp"

namespace tv {

/// Switches scenery and a collider as a car passes through a tunnel: entering "tunnelStart"
/// hides `myObjects` and switches off the box collider of `parentObj`; entering "tunnelExit"
/// shows and switches them on again.
class TunnelTrafficControl : public Behaviour<TunnelTrafficControl> {
  public:
    static constexpr const char* kTypeName = "TunnelTrafficControl";
    static void describe(TypeBuilder<TunnelTrafficControl>& t);

    void onTriggerEnter(Collider& other) override;

    Ref<GameObject> parentObj;               ///< whose box collider is off inside the tunnel
    std::vector<Ref<GameObject>> myObjects;  ///< hidden inside the tunnel

  private:
    void setOutside(bool outside);
};

}  // namespace tv
