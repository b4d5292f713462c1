#pragma once
#include "platform/core/component.hpp"

namespace tv {

/// The camera effect that smears fast motion: each frame keeps `blurAmount` of the frames
/// before it. It acts while it is switched on and sits on the drawing camera's object.
class MotionBlur final : public Behaviour<MotionBlur> {
  public:
    static constexpr const char* kTypeName = "MotionBlur";
    static void describe(TypeBuilder<MotionBlur>& t);

    /// Share of the previous frames kept, 0 (none) .. 0.95; larger values are treated as 0.95.
    float blurAmount = 0.6f;

    /// The camera jumps (a new view, a reset): the next frame keeps nothing of the ones before.
    void cut() { cut_ = true; }
    /// True once after cut(); the renderer takes it.
    bool takeCut() {
        const bool was = cut_;
        cut_ = false;
        return was;
    }

  private:
    bool cut_ = false;
};

}  // namespace tv
