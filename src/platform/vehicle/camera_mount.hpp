#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// Where inside a car the follow camera sits in its close-up views.
enum class CameraMountKind { Cockpit, WheelView };

/// An empty marker inside a car template: the follow camera's cockpit or wheel-view mount point
/// (position and facing of the marker's object).
class CameraMount : public Behaviour<CameraMount> {
  public:
    static constexpr const char* kTypeName = "CameraMount";
    explicit CameraMount(CameraMountKind kind = CameraMountKind::Cockpit) : kind(kind) {}
    CameraMountKind kind;
};

}  // namespace tv
