#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Where inside a car the follow camera sits in its close-up views.
enum class CameraMountKind { Cockpit, WheelView };

/// An empty marker inside a car template: the follow camera's cockpit or wheel-view mount point
/// (position and facing of the marker's object), and the lens the camera takes there.
class CameraMount : public Behaviour<CameraMount> {
  public:
    static constexpr const char* kTypeName = "CameraMount";
    explicit CameraMount(CameraMountKind kind = CameraMountKind::Cockpit, float fieldOfView = 0)
        : kind(kind), fieldOfView(fieldOfView) {}
    CameraMountKind kind;
    /// Vertical field of view here, degrees; 0 keeps the follow camera's own.
    float fieldOfView = 0;
    /// Nearest distance drawn here, scene units, > 0: close enough for a dashboard in front of the eye.
    float nearClipPlane = 0.05f;
};

}  // namespace tv
