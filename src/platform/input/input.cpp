/*
 * Collects device input between frames and turns it into one steady picture per frame. The feeding
 * calls first report to the observer, then queue key and pointer events or overwrite the pending
 * gamepad state; tilt and hover are stored directly. beginFrame then clears the old edges, applies
 * the queues in order and empties them, so readers see no key, pointer or gamepad change in the
 * middle of a frame. Played-back feeds go through the same public calls as live ones.
 */
#include "platform/input/input.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.hpp"

namespace tv {
namespace {

float finiteOrZero(float v) {
    return std::isfinite(v) ? v : 0.0f;
}

float clampedAxis(float v, float low) {
    // The finite check has to come first, because std::clamp hands a NaN straight back. An
    // infinite reading becomes 0, not the end of the range.
    return std::clamp(finiteOrZero(v), low, 1.0f);
}

InputFeed pointerFeed(InputFeed::Kind kind, int id, glm::vec2 point) {
    InputFeed f{kind};
    f.pointer = id;
    f.point = point;
    return f;
}

}  // namespace

Input::Input() {
    // Room for a busy frame of events, so that feeding them never allocates in play.
    pendingKeys_.reserve(64);
    pendingPointerEvents_.reserve(64);
    framePointerEvents_.reserve(64);
}

float Input::axis(Key negative, Key positive) const {
    return (keyHeld(positive) ? 1.0f : 0.0f) - (keyHeld(negative) ? 1.0f : 0.0f);
}

void Input::pressKey(Key key) {
    // The observer hears of the press here and not in the overload by name, which ends up in this
    // one, so a press is reported once and an unknown name not at all.
    observe({InputFeed::Kind::KeyPress, key});
    pendingKeys_.push_back({key, true, true});
}

bool Input::pressKey(std::string_view name) {
    const auto key = keyFromName(name);
    if (key)
        pressKey(*key);
    return key.has_value();
}

void Input::setKeyHeld(Key key, bool held) {
    observe({held ? InputFeed::Kind::KeyDown : InputFeed::Kind::KeyUp, key});
    pendingKeys_.push_back({key, held, false});
}

bool Input::setKeyHeld(std::string_view name, bool held) {
    const auto key = keyFromName(name);
    if (key)
        setKeyHeld(*key, held);
    return key.has_value();
}

void Input::releaseAll() {
    observe({InputFeed::Kind::ReleaseAll});
    // From here on observe is silent, so the cancelPointer calls below do not reach the observer;
    // playing back the single ReleaseAll feed makes them again.
    releasing_ = true;
    for (int i = 0; i < kKeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        // A key whose press is still queued is not held yet, but would go down next frame and stay
        // down. Its release is queued behind that press, so both are applied in the same frame.
        const bool pendingDown = std::any_of(pendingKeys_.begin(), pendingKeys_.end(),
                                             [key](const KeyEvent& e) { return e.key == key && e.down; });
        if (keyHeld(key) || pendingDown)
            pendingKeys_.push_back({key, false, false});
    }
    // cancelPointer appends to this same vector, so the loop goes by index up to the old size;
    // iterators could be invalidated by the growth.
    const std::size_t queued = pendingPointerEvents_.size();
    for (std::size_t i = 0; i < queued; ++i)
        if (pendingPointerEvents_[i].kind == PointerEventKind::Down)
            cancelPointer(pendingPointerEvents_[i].id);
    // A pointer can be cancelled twice here, or after it has already ended. applyPointer drops the
    // extra event because it finds no live pointer for it.
    for (int i = 0; i < pointerCount_; ++i)
        cancelPointer(pointers_[static_cast<std::size_t>(i)].id);
    releasing_ = false;
}

void Input::setAccelerometer(const glm::vec3& g) {
    InputFeed f{InputFeed::Kind::Tilt};
    f.tilt = g;
    observe(f);
    accelerometer_ = {finiteOrZero(g.x), finiteOrZero(g.y), finiteOrZero(g.z)};
}

void Input::setGamepad(const GamepadState& state) {
    InputFeed f{InputFeed::Kind::Gamepad};
    f.gamepad = state;
    observe(f);
    // There is one pending state and no queue, so the last call before a frame replaces earlier
    // ones. The copy brings over the buttons and the connected flag; the axes are then overwritten
    // with their clamped values.
    pendingGamepad_ = state;
    pendingGamepad_.leftX = clampedAxis(state.leftX, -1);
    pendingGamepad_.leftY = clampedAxis(state.leftY, -1);
    pendingGamepad_.rightX = clampedAxis(state.rightX, -1);
    pendingGamepad_.rightY = clampedAxis(state.rightY, -1);
    pendingGamepad_.leftTrigger = clampedAxis(state.leftTrigger, 0);
    pendingGamepad_.rightTrigger = clampedAxis(state.rightTrigger, 0);
}

void Input::pointerDown(int id, glm::vec2 screenPoint) {
    observe(pointerFeed(InputFeed::Kind::PointerDown, id, screenPoint));
    pendingPointerEvents_.push_back({PointerEventKind::Down, id, screenPoint});
}

void Input::pointerMove(int id, glm::vec2 screenPoint) {
    observe(pointerFeed(InputFeed::Kind::PointerMove, id, screenPoint));
    pendingPointerEvents_.push_back({PointerEventKind::Move, id, screenPoint});
}

void Input::pointerUp(int id, glm::vec2 screenPoint) {
    observe(pointerFeed(InputFeed::Kind::PointerUp, id, screenPoint));
    pendingPointerEvents_.push_back({PointerEventKind::Up, id, screenPoint});
}

void Input::cancelPointer(int id) {
    observe(pointerFeed(InputFeed::Kind::PointerCancel, id, glm::vec2(0)));
    // The zero point is only a filler: applyPointer puts the pointer's last known position in its
    // place.
    pendingPointerEvents_.push_back({PointerEventKind::Cancel, id, glm::vec2(0)});
}

void Input::setHoverPoint(const std::optional<glm::vec2>& point) {
    InputFeed f{point ? InputFeed::Kind::Hover : InputFeed::Kind::HoverNone};
    f.point = point.value_or(glm::vec2(0));
    observe(f);
    hoverPoint_ = point;
}

// Since each case uses the public call, an observer that is set also hears what is played back,
// and the values are cleaned up again in the same way.
void Input::feed(const InputFeed& f) {
    using K = InputFeed::Kind;
    switch (f.kind) {
        case K::KeyDown:
        case K::KeyUp:
            setKeyHeld(f.key, f.kind == K::KeyDown);
            break;
        case K::KeyPress:
            pressKey(f.key);
            break;
        case K::PointerDown:
            pointerDown(f.pointer, f.point);
            break;
        case K::PointerMove:
            pointerMove(f.pointer, f.point);
            break;
        case K::PointerUp:
            pointerUp(f.pointer, f.point);
            break;
        case K::PointerCancel:
            cancelPointer(f.pointer);
            break;
        case K::Gamepad:
            setGamepad(f.gamepad);
            break;
        case K::Tilt:
            setAccelerometer(f.tilt);
            break;
        case K::Hover:
            setHoverPoint(f.point);
            break;
        case K::HoverNone:
            setHoverPoint(std::nullopt);
            break;
        case K::ReleaseAll:
            releaseAll();
            break;
    }
}

const Pointer* Input::findPointer(int id) const {
    // A finger lifted and put down again within one frame has two entries; the later one is live.
    for (int i = pointerCount_ - 1; i >= 0; --i)
        if (pointers_[static_cast<std::size_t>(i)].id == id)
            return &pointers_[static_cast<std::size_t>(i)];
    return nullptr;
}

// Skips pointers that ended this frame, so a finger put down again gets a fresh entry. An id has
// at most one live entry, because applyPointer treats a second down as a move.
Pointer* Input::findLivePointer(int id) {
    for (int i = 0; i < pointerCount_; ++i) {
        Pointer& p = pointers_[static_cast<std::size_t>(i)];
        if (p.id == id && p.phase != PointerPhase::Ended && p.phase != PointerPhase::Cancelled)
            return &p;
    }
    return nullptr;
}

void Input::beginFrame(uint64_t frame) {
    // frame_ starts at 0, so a call with 0 before any other number also returns here and leaves
    // the queues waiting.
    if (frame == frame_)
        return;
    frame_ = frame;

    // Old edges go before new events are applied, or the new edges would be wiped too. A short
    // press reads 11 (held, went down, release next) in its first frame, 4 (went up) in the second
    // and 0 in the third.
    for (auto& bits : keys_) {
        bits &= static_cast<uint8_t>(~(kWentDown | kWentUp));
        // A short press comes up one frame after it went down.
        if (bits & kReleaseNextFrame)
            bits = kWentUp;
    }
    for (const KeyEvent& event : pendingKeys_)
        applyKey(event);
    pendingKeys_.clear();

    const uint32_t before = gamepad_.buttons;
    gamepad_ = pendingGamepad_;
    // With buttons 0101 before and 0110 now, went down is 0010 and went up is 0001; the bit set in
    // both is in neither.
    gamepadWentDown_ = gamepad_.buttons & ~before;
    gamepadWentUp_ = before & ~gamepad_.buttons;

    // Must run before the new events: a pointer that ends below has to stay visible for this
    // frame, and the movement added below must start from zero.
    retireEndedPointers();
    framePointerEvents_.clear();
    for (const PointerEvent& event : pendingPointerEvents_)
        applyPointer(event);
    pendingPointerEvents_.clear();
}

void Input::onFrameBegin(Engine& engine) {
    beginFrame(engine.time().frameCount);
}

void Input::applyKey(const KeyEvent& event) {
    uint8_t& bits = keys_[index(event.key)];
    if (event.down) {
        // Repeated downs for a held key make no new edge. A short press on a held key also stops
        // here, so it does not schedule a release.
        if (bits & kHeld)
            return;
        bits = static_cast<uint8_t>(bits | kHeld | kWentDown);
        if (event.shortPress)
            bits |= kReleaseNextFrame;
        return;
    }
    // kWentDown is left set, so a down and an up queued for the same frame go from 3 to 6: keyDown
    // and keyUp are both true while keyHeld is false.
    if (bits & kHeld)
        bits = static_cast<uint8_t>((bits & ~(kHeld | kReleaseNextFrame)) | kWentUp);
}

void Input::retireEndedPointers() {
    int kept = 0;
    for (int i = 0; i < pointerCount_; ++i) {
        Pointer p = pointers_[static_cast<std::size_t>(i)];
        if (p.phase == PointerPhase::Ended || p.phase == PointerPhase::Cancelled)
            continue;
        p.phase = PointerPhase::Stationary;
        p.delta = glm::vec2(0);
        // Survivors move toward the front in their old order; kept never passes i, so no unread
        // entry is overwritten. findPointer needs that order to meet the newest entry first.
        pointers_[static_cast<std::size_t>(kept++)] = p;
    }
    pointerCount_ = kept;
}

void Input::applyPointer(const PointerEvent& event) {
    Pointer* live = findLivePointer(event.id);
    PointerEvent applied = event;
    switch (event.kind) {
        case PointerEventKind::Down:
            if (live) {
                // A second "down" for a finger already down carries no new meaning but its place.
                applied.kind = PointerEventKind::Move;
                live->delta += event.position - live->position;
                live->position = event.position;
                // Began outlasts any movement in the same frame, so the game does not miss the
                // touch. The movement still counts: down at 10, then moves to 14 and 20, give a
                // delta of 10.
                if (live->phase != PointerPhase::Began)
                    live->phase = PointerPhase::Moved;
                break;
            }
            // Pointers that ended this frame still take up a slot until the next one. A touch
            // refused here has no entry, so its later moves and lift are dropped as well.
            if (pointerCount_ == kMaxPointers)
                return;
            pointers_[static_cast<std::size_t>(pointerCount_++)] =
                Pointer{event.id, event.position, event.position, glm::vec2(0), PointerPhase::Began};
            break;
        case PointerEventKind::Move:
            if (!live)
                return;
            live->delta += event.position - live->position;
            live->position = event.position;
            if (live->phase != PointerPhase::Began)
                live->phase = PointerPhase::Moved;
            break;
        case PointerEventKind::Up:
            if (!live)
                return;
            live->delta += event.position - live->position;
            live->position = event.position;
            live->phase = PointerPhase::Ended;
            break;
        case PointerEventKind::Cancel:
            if (!live)
                return;
            applied.position = live->position;
            live->phase = PointerPhase::Cancelled;
            break;
    }
    // Only events that took effect get here, as the dropped ones returned above. A second down is
    // listed as the Move it was treated as.
    framePointerEvents_.push_back(applied);
}

}  // namespace tv
