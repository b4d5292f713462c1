#pragma once
#include <glm/glm.hpp>

namespace tv {

/// Screen points are in window pixels with the origin at the bottom-left corner, x to the
/// right and y up, the same space the UI lays its rectangles out in. (A window system that
/// counts y downward flips it: y = height - 1 - row.)

/// Where a pointer (a finger or the mouse) is in its life.
enum class PointerPhase {
    Began,       ///< touched down this frame
    Moved,       ///< held and moved this frame
    Stationary,  ///< held, not moved this frame
    Ended,       ///< lifted this frame; gone next frame
    Cancelled,   ///< taken away by the system this frame (focus lost); gone next frame
};

/// One pointer as the game sees it during a frame.
struct Pointer {
    int id = 0;                  ///< finger id from the device; the mouse is 0
    glm::vec2 position{0};       ///< screen pixels, origin bottom-left
    glm::vec2 startPosition{0};  ///< where it touched down, screen pixels
    glm::vec2 delta{0};          ///< movement this frame, screen pixels
    PointerPhase phase = PointerPhase::Began;
};

/// What happened to a pointer, in the order it happened within the frame.
enum class PointerEventKind { Down, Move, Up, Cancel };

/// One pointer event; the UI turns these into presses and clicks.
struct PointerEvent {
    PointerEventKind kind = PointerEventKind::Down;
    int id = 0;             ///< pointer id
    glm::vec2 position{0};  ///< screen pixels, origin bottom-left
};

}  // namespace tv
