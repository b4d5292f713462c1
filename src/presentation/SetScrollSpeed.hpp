#pragma once
#include "platform/core/component.hpp"
#include "platform/render/mesh_renderer.hpp"

namespace tv {

/// Runs the shader clock "_EnvTimer" of its object's own material at `speed`, so the shader
/// scrolls its surface (a road's markings, flowing water). The clock keeps counting for as long
/// as the scene lives: it is never wrapped, so the surface never jumps back.
class SetScrollSpeed : public Behaviour<SetScrollSpeed> {
  public:
    static constexpr const char* kTypeName = "SetScrollSpeed";
    static void describe(TypeBuilder<SetScrollSpeed>& t);

    void start() override;
    void update() override;
    /// Does nothing; scenes may bind it where a button needs a harmless handler.
    void Main() {}

    /// The clock's value now, timer units.
    float clock() const { return timer; }

    bool flipDirection = false;  ///< true: the clock runs backwards (below 0 and on down)
    float speed = 0;             ///< timer units per second of game time

  private:
    float timer = 0;
    Ref<MeshRenderer> surface;  ///< the renderer whose own material carries the clock
};

}  // namespace tv
