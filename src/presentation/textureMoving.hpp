#pragma once
#include "platform/core/component.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace tv {

/// Slides the texture of its object's own material with game time, each physics step, so a road
/// or a belt seems to run under a standing camera. A trigger (DoActivateTrigger) stops and
/// restarts it; stopped, the texture stays where it was.
class textureMoving : public Behaviour<textureMoving> {
  public:
    static constexpr const char* kTypeName = "textureMoving";
    static void describe(TypeBuilder<textureMoving>& t);

    void start() override;
    void fixedUpdate() override;
    /// Stops the scrolling, or starts it again.
    void DoActivateTrigger() { scroll = !scroll; }

    /// True while the texture scrolls.
    bool scrolling() const { return scroll; }

    float horizontalScrollSpeed = 0.25f;  ///< texture widths per second of game time
    float verticalScrollSpeed = 0.25f;    ///< texture heights per second of game time

  private:
    bool scroll = true;
    Ref<MeshRenderer> surface;  ///< the renderer whose own material is moved
};

}  // namespace tv
