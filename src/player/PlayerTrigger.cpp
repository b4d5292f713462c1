/*
 * Ties the player's car to the level's rules: trigger volumes and traffic hits become calls on
 * GameMangerScript, while heading and rolls are corrected along the way. start looks up the scene
 * objects that the later callbacks use. onTriggerEnter either reports to the level, sets flags or
 * schedules delayed calls, and fixedUpdate turns the roll flags into rotation until an end call
 * clears them. Steering limits are applied in update, the easing back to the starting heading in
 * lateUpdate. Traffic collisions take their own path through countsOnce and hitTraffic to the hit
 * counter.
 */
#include "player/PlayerTrigger.hpp"

#include <algorithm>

#include "frontend/crash_vibration.hpp"
#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/collision.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/button.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/heading_assist.hpp"
#include "state/object_names.hpp"
#include "state/pref_keys.hpp"
#include "state/tags.hpp"
#include "traffic/TrafficController.hpp"

namespace tv {
namespace {

constexpr float kAirDrag = 0.4f;
constexpr float kLandedDrag = 0.05f;
// Seconds from a rolled physics step to the end call it schedules. At kRollSpeed, 150 degrees per
// second, a roll covers about 375 degrees before the first end call stops it.
constexpr float kRollEndDelay = 2.5f;
// Seconds that CheckEnter stays set after a ramp is touched, and the latest moment at which the
// ramp car drives on.
constexpr float kJumpSeconds = 5;
constexpr float kDestinationDelay = 0.5f;

Rigidbody* bodyOf(GameObject& object) {
    return object.getComponent<Rigidbody>();
}

}  // namespace

// The name test is a substring search, so a truck whose name has a prefix or suffix is left out
// too. PlayetCollision uses the same function, which keeps the hit count and the wrecking of cars
// in agreement about what is traffic.
bool isCountedTraffic(const GameObject& body) {
    return body.compareTag(tags::Traffic) && body.name().find(names::TurboTruck) == std::string::npos;
}

void PlayerTrigger::describe(TypeBuilder<PlayerTrigger>& t) {
    using P = PlayerTrigger;
    t.field("GameMangerScriptss", &P::GameMangerScriptss)
        .field("TrafiicScript", &P::TrafiicScript)
        .field("checkUp", &P::checkUp)
        .field("CheckEnter", &P::CheckEnter)
        .field("Colliding", &P::Colliding)
        .field("LeftButton", &P::LeftButton)
        .field("RightButton", &P::RightButton)
        .field("LeftBTn", &P::LeftBTn)
        .field("RightBtn", &P::RightBtn)
        .field("Tempy", &P::Tempy)
        .field("ChangeSpeed", &P::ChangeSpeed)
        .field("RightBool", &P::RightBool)
        .field("LeftBool", &P::LeftBool);
    t.op("Startt", &P::Startt)
        .op("DelayRightBoolFalses", &P::DelayRightBoolFalses)
        .op("DelayLeftBoolFalses", &P::DelayLeftBoolFalses)
        .op("CompleteCall", &P::CompleteCall)
        .op("CheckFalse", &P::CheckFalse)
        .op("TrafficPlayAgain", &P::TrafficPlayAgain)
        .op("DisableTag", &P::DisableTag);
}

void PlayerTrigger::awake() {
    checkUp = false;
    CheckEnter = false;
}

void PlayerTrigger::start() {
    Scene& s = scene();
    LeftButton = steerButtonObject(s, SteerSide::Left);
    RightButton = steerButtonObject(s, SteerSide::Right);
    LeftBTn = steerButton(s, SteerSide::Left);
    RightBtn = steerButton(s, SteerSide::Right);
    GameMangerScriptss = s.findObjectOfType<GameMangerScript>();
    TrafiicScript = s.findObjectOfType<TrafficController>();
    // Taken once, before any steering: this is the heading lateUpdate keeps returning to.
    Tempy = transform().eulerAngles().y;
    // checkUp stays false for the first 2 seconds, which holds back right rolls in fixedUpdate
    // until then.
    invoke(&PlayerTrigger::Startt, 2);
}

void PlayerTrigger::Startt() {
    checkUp = true;
}

// ---- heading window and easing ----

void PlayerTrigger::update() {
    headingWindow();
}

// Inside the window both buttons work. Outside it only the button that leads back does, and a slow
// car is also turned straight to kSnapHeading, since it could hardly steer back by itself.
void PlayerTrigger::headingWindow() {
    const float h = transform().localEulerAngles().y;
    if (h > kWindowLow && h < kWindowHigh) {
        setSteerInteractable(true, true);
        return;
    }
    // Lock out the button that would turn the car further out of the window.
    if (h < 190)
        setSteerInteractable(false, true);
    else
        setSteerInteractable(true, false);
    const auto* car = getComponent<VehicleController>();
    if (car && car->speed() < kSnapBelowSpeed) {
        // Only the heading is replaced; pitch and roll are kept, so a car on a slope stays tilted
        // as it was.
        const glm::vec3 angles = transform().eulerAngles();
        transform().setEulerAngles({angles.x, kSnapHeading, angles.z});
    }
}

void PlayerTrigger::setSteerInteractable(bool left, bool right) {
    if (GameObject* o = LeftButton.get())
        if (auto* button = o->getComponent<Button>())
            button->setInteractable(left);
    if (GameObject* o = RightButton.get())
        if (auto* button = o->getComponent<Button>())
            button->setInteractable(right);
}

// Easing waits until both steer buttons are released, or it would work against the player's turn.
// The step grows with frame time: at 60 frames per second it is 5 / 60, about 0.083.
void PlayerTrigger::lateUpdate() {
    if (isHeld(LeftBTn) || isHeld(RightBtn))
        return;
    easeHeadingToward(transform(), Tempy, time().deltaTime * ChangeSpeed);
}

// ---- in-air rolls ----

void PlayerTrigger::fixedUpdate() {
    const float dt = time().deltaTime;
    // A right roll needs the start delay to be over and the jump's CheckEnter period to be
    // running, besides its own flag.
    if (checkUp && CheckEnter && RightBool) {
        transform().rotate({0, 0, -kRollSpeed * dt});
        // Scheduled on every rolled step, not once. The first call to arrive clears the flag and
        // stops the roll; those from later steps follow one by one, and together they bring the
        // car upright.
        invoke(&PlayerTrigger::DelayRightBoolFalses, kRollEndDelay);
    }
    if (LeftBool) {
        transform().rotate({0, 0, kRollSpeed * dt});
        invoke(&PlayerTrigger::DelayLeftBoolFalses, kRollEndDelay);
    }
}

void PlayerTrigger::DelayRightBoolFalses() {
    endRoll(RightBool);
}

void PlayerTrigger::DelayLeftBoolFalses() {
    endRoll(LeftBool);
}

void PlayerTrigger::endRoll(bool& flag) {
    // Each end call eases the car a little further upright at its current heading.
    const float heading = transform().eulerAngles().y;
    const glm::quat upright = eulerToQuat({0, heading, 0});
    // The share applies to the tilt still left, so the car settles gradually: with a delta of 0.02
    // s each call closes 4% of it. A single call would barely right the car.
    transform().setRotation(slerpClamped(transform().localRotation(), upright, 2 * time().deltaTime));
    if (Rigidbody* body = bodyOf(gameObject())) {
        body->setDrag(kLandedDrag);
        body->setConstraints(kConstraintNone);
    }
    // Repeated end calls find the flag already false, which does no harm; their remaining effect
    // is the easing above.
    flag = false;
}

// Sets up the body and the flag only; the turning itself happens in fixedUpdate. endRoll reverses
// both the drag and the frozen rotation.
void PlayerTrigger::startAirRoll(bool& flag) {
    // The body stops turning by itself; the roll turns the car directly.
    if (Rigidbody* body = bodyOf(gameObject())) {
        body->setDrag(kAirDrag);
        body->setConstraints(kFreezeRotation);
    }
    flag = true;
}

// ---- trigger rules ----

void PlayerTrigger::onTriggerEnter(Collider& other) {
    GameObject& volume = other.gameObject();
    GameMangerScript* level = GameMangerScriptss.get();
    if (volume.compareTag(tags::Crash)) {
        vibrateOnCrash(platform());
        if (level)
            level->LevelFailedcall();
    }
    // The level completes half a second after the car reaches the destination, not on contact.
    if (volume.compareTag(tags::Destination))
        invoke(&PlayerTrigger::CompleteCall, kDestinationDelay);
    if (volume.compareTag(tags::Spawn) && level)
        level->LevelFailedcall();
    if (volume.compareTag(tags::PlayerJump)) {
        // The ramp rides on a traffic car: it stops while the player jumps and drives on later.
        GameObject* rampCar = volume.parent();
        // From here on TrafiicScript means this ramp's car, replacing the one found at start. A
        // ramp without a parent leaves it null, and the speed changes then do nothing.
        TrafiicScript = rampCar ? rampCar->getComponent<TrafficController>() : nullptr;
        setRampCarSpeed(0);
        CheckEnter = true;
        invoke(&PlayerTrigger::CheckFalse, kJumpSeconds);
        invoke(&PlayerTrigger::TrafficPlayAgain, kJumpSeconds);
    }
    if (volume.compareTag(tags::RightinAir))
        startAirRoll(RightBool);
    if (volume.compareTag(tags::LeftinAir))
        startAirRoll(LeftBool);
    if (volume.compareTag(tags::PlayerJumpExit)) {
        // Leaving the ramp restarts its car ahead of the timer. When TrafficPlayAgain fires later,
        // it sets the same speed again, so a jump that misses the exit volume still gets the car
        // moving.
        setRampCarSpeed(kRampCarSpeed);
        engine().setListenerVolume(1);
    }
}

void PlayerTrigger::setRampCarSpeed(float speed) {
    if (TrafficController* car = TrafiicScript.get()) {
        car->carSpeeddddd = speed;
        car->currentSpeed = speed;
    }
}

void PlayerTrigger::CompleteCall() {
    if (GameMangerScript* level = GameMangerScriptss.get())
        level->LevelCompletecall();
}

void PlayerTrigger::CheckFalse() {
    CheckEnter = false;
}

void PlayerTrigger::TrafficPlayAgain() {
    setRampCarSpeed(kRampCarSpeed);
}

void PlayerTrigger::DisableTag() {
    Colliding = false;
}

// ---- traffic collisions ----

void PlayerTrigger::onCollisionEnter(const Collision& collision) {
    if (!collision.collider)
        return;
    // The body's object is judged, not the collider's own, so a hit on a child part counts for the
    // whole car.
    GameObject& car = collision.collider->bodyObject();
    if (!isCountedTraffic(car))
        return;
    // Traffic cars drop their body soon after they start; a new one lets the crash throw them.
    if (!bodyOf(car))
        car.addComponent<Rigidbody>();
    // Colliding is tested first on purpose: while it is set, countsOnce does not run, so the car
    // is not recorded and can still cost a hit later.
    if (!Colliding && countsOnce(car))
        hitTraffic();
}

// Asks and records in one step: the first call for a car returns true, later ones false. Calling
// it just to look would use up that car's hit.
bool PlayerTrigger::countsOnce(GameObject& car) {
    // Drops entries whose car no longer exists, so the list does not keep growing as wrecks are
    // removed.
    std::erase_if(struck_, [](const Ref<GameObject>& r) { return !r; });
    if (std::any_of(struck_.begin(), struck_.end(),
                    [&](const Ref<GameObject>& r) { return r.get() == &car; }))
        return false;
    struck_.emplace_back(&car);
    return true;
}

void PlayerTrigger::hitTraffic() {
    vibrateOnCrash(platform());
    GameMangerScript* level = GameMangerScriptss.get();
    if (!level)
        return;
    // Each counted crash uses up one hit; with none left it costs the level (or an offer).
    if (level->TotalHits > 0) {
        level->setHits(level->TotalHits - 1);
        return;
    }
    // The stored setting picks the outcome once hits run out: 1 leads to the offer of more hits,
    // anything else fails the level at once.
    if (platform().store.getInt(keys::playServicescheck) == 1)
        level->LevelGetHitscall();
    else
        level->LevelFailedcall();
}

}  // namespace tv
