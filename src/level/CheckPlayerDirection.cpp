/*
 * Watches the car's heading and, where checkpoints are in use, its progress along them. Each
 * update handles the checkpoint first and then the heading: a wrong heading shows a message and
 * adds to a timer that ends in putting the car back on the road. The late update turns the car
 * gently toward its starting heading while neither steering button is held. Both halves report to
 * the level controller found at start.
 */
#include "level/CheckPlayerDirection.hpp"

#include <glm/glm.hpp>

#include "content/player_car.hpp"
#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "platform/core/math.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/vehicle/driving_control.hpp"
#include "platform/vehicle/follow_camera.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "player/heading_assist.hpp"

namespace tv {
namespace {

// A heading of exactly 90 already counts as wrong, while 91 does not.
constexpr float kWrongWayAtOrBelow = 90;  ///< degrees; the roads run at about 207.5
constexpr float kSecondsBeforeReset = 2;
constexpr float kMessageSeconds = 2;

}  // namespace

void CheckPlayerDirection::describe(TypeBuilder<CheckPlayerDirection>& t) {
    using C = CheckPlayerDirection;
    t.field("GM", &C::GM)
        .field("RCC", &C::RCC)
        .field("resetTime", &C::resetTime)
        .field("PlayerCamera", &C::PlayerCamera)
        .field("gobjCarDirection", &C::gobjCarDirection)
        .field("LeftBTn", &C::LeftBTn)
        .field("RightBtn", &C::RightBtn)
        .field("UseCheckPoints", &C::UseCheckPoints)
        .field("path", &C::path)
        .field("PathGroup", &C::PathGroup)
        .field("Target", &C::Target)
        .field("counter", &C::counter)
        .field("DstanceFromPoint", &C::DstanceFromPoint)
        .field("Tempy", &C::Tempy)
        .field("_me", &C::_me)
        .field("ChangeSpeed", &C::ChangeSpeed);
    t.op("ClearMsg", &C::ClearMsg);
}

void CheckPlayerDirection::start() {
    // An object assigned in the scene is kept; otherwise the component turns its own object.
    if (!_me)
        _me = &gameObject();
    LeftBTn = steerButton(scene(), SteerSide::Left);
    RightBtn = steerButton(scene(), SteerSide::Right);
    GM = scene().findObjectOfType<GameMangerScript>();
    RCC = playerCarOf(scene());
    if (auto* camera = scene().findObjectOfType<FollowCamera>())
        PlayerCamera = &camera->gameObject();
    // The heading at start becomes the one lateUpdate eases toward, so the car has to begin facing
    // along the road.
    Tempy = transform().eulerAngles().y;
    if (UseCheckPoints && GM) {
        PathGroup = GM->checkpoints;
        // Points set in the scene are dropped in favour of the controller's group.
        path.clear();
        if (GameObject* group = PathGroup.get())
            for (GameObject* point : pathPoints(*group))
                path.emplace_back(point);
        // A counter outside the path gives no target, and checkpointStep then does nothing.
        Target = counter >= 0 && counter < static_cast<int>(path.size()) ? path[counter] : nullptr;
    }
}

void CheckPlayerDirection::update() {
    if (UseCheckPoints)
        checkpointStep();
    if (transform().eulerAngles().y > kWrongWayAtOrBelow)
        return;
    wrongWay();
}

void CheckPlayerDirection::wrongWay() {
    if (GameMangerScript* gm = GM.get())
        gm->ShowWrongDirectionMsg();
    // Wrong-way spells add up over the whole level; only a reset clears them.
    resetTime += time().deltaTime;
    // Spells of 1.2 and 0.9 seconds add up to 2.1 and trigger the reset.
    if (resetTime > kSecondsBeforeReset) {
        putBackOnTheRoad();
        resetTime = 0;
    }
    // One more clearing per wrong-way frame: the message may flicker while the car stays wrong.
    invoke(&CheckPlayerDirection::ClearMsg, kMessageSeconds);
}

void CheckPlayerDirection::putBackOnTheRoad() {
    VehicleController* car = RCC.get();
    if (!car)
        return;
    if (GameObject* facing = gobjCarDirection.get())
        car->resetCar(facing->transform().rotation());
    else
        car->resetCar();
    // Without this the car would carry its old motion into the new heading.
    if (Rigidbody* body = car->rigidbody())
        body->setVelocity(glm::vec3(0));
    if (GameObject* camera = PlayerCamera.get())
        if (auto* follow = camera->getComponent<FollowCamera>())
            follow->snapBehindTarget();
}

void CheckPlayerDirection::lateUpdate() {
    // While a button is held the player alone decides the heading.
    if (isHeld(LeftBTn) || isHeld(RightBtn))
        return;
    GameObject* turned = _me.get();
    if (!turned)
        return;
    easeHeadingToward(turned->transform(), Tempy, time().deltaTime * ChangeSpeed);
}

void CheckPlayerDirection::checkpointStep() {
    GameMangerScript* gm = GM.get();
    GameObject* target = Target.get();
    if (!gm || !target)
        return;
    if (glm::distance(transform().position(), target->transform().position()) > DstanceFromPoint)
        return;
    // With four points last is 3: counters 0 to 2 earn bonus time and move on to the next point,
    // and 3 completes the level.
    const int last = static_cast<int>(path.size()) - 1;
    if (counter < last) {
        // The scene gives one marker per checkpoint; a missing one is skipped.
        if (counter < static_cast<int>(gm->CheckPointDetector.size()))
            setShown(gm->CheckPointDetector[counter], false);
        gm->timer += gm->AddBonusTime;
        gm->ShowTimerMsg();
        ++counter;
        // The counter has already moved on, so passing the first checkpoint shows 1.
        gm->ShowTimeTrackNo(counter);
        Target = path[counter];
    } else if (counter == last) {
        gm->LevelCompletecall();  // each frame at the finish; the controller completes once
    }
}

void CheckPlayerDirection::ClearMsg() {
    if (GameMangerScript* gm = GM.get())
        gm->ClearWrongDirectionMsg();
}

}  // namespace tv
