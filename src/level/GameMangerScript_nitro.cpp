// Nitro: a full gauge gives one push with flames, drains over about nine seconds and refills over
// ten. The second set of operations is for scenes that bind the button's press and release.
#include "level/GameMangerScript.hpp"
#include "level/level_objects.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/ui/image.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace tv {
namespace {

// The push along the road of the level scenes (heading about 207.5), in world axes.
constexpr glm::vec3 kNitroPush{-12, 0, -23};
constexpr float kDrainPerSecond = 0.11f;
constexpr float kFillPerSecond = 0.1f;
constexpr float kSecondSetDrainPerSecond = 0.15f;

}  // namespace

void GameMangerScript::NOSbtnPressed() {
    const Image* gauge = NosImage.get();
    if (FillBool || !gauge || gauge->fillAmount() < 1)
        return;
    NosBool = true;
    FillBool = true;
}

void GameMangerScript::nitroStep() {
    if (NosBool) {
        setShown(carFlames, true);
        if (GameObject* car = CurrentPlayerVehicle.get())
            if (auto* body = car->getComponent<Rigidbody>())
                body->addForce(kNitroPush, ForceMode::VelocityChange);
        NosBool = false;
    }
    Image* gauge = NosImage.get();
    if (!gauge)
        return;
    const float dt = time().deltaTime;
    if (FillBool) {
        gauge->setFillAmount(gauge->fillAmount() - kDrainPerSecond * dt);
        if (gauge->fillAmount() <= 0) {
            FillBool = false;
            setShown(carFlames, false);
        }
    } else {
        gauge->setFillAmount(gauge->fillAmount() + kFillPerSecond * dt);
    }
}

void GameMangerScript::NOSFill() {
    if (nosEmptyBool) {
        if (NosDecrease >= 0) {
            nosStartBool = false;
            NosDecrease -= kSecondSetDrainPerSecond * time().deltaTime;
            if (Image* gauge = NosImage.get())
                gauge->setFillAmount(NosDecrease);
            setShown(carFlames, true);
        } else {
            nosEmptyBool = false;
            setShown(carFlames, false);
        }
        if (nosEmptyBool)
            return;
    }
    if (NosDecrease < 1) {
        invoke(&GameMangerScript::FillNos, 2);
        return;
    }
    nosStartBool = true;
    nosEmptyBool = true;
}

void GameMangerScript::NOSbtnReleased() {
    if (nosStartBool)
        return;
    if (GameObject* car = CurrentPlayerVehicle.get())
        if (auto* body = car->getComponent<Rigidbody>())
            body->setConstraints(kConstraintNone);
    setShown(carFlames, false);
    // Fixed amounts; nothing raises them again.
    if (VehicleController* controller = PlayerCarrrrr.get()) {
        controller->engineTorque -= 15000;
        controller->maxSpeed -= 200;
        controller->minEngineRPM -= 4000;
        controller->maxEngineRPM -= 10000;
    }
}

void GameMangerScript::FillNos() {}

void GameMangerScript::NosSet() {}

void GameMangerScript::NosBoolFalenow() {
    NosBool = false;
}

void GameMangerScript::DisableFreezzee() {
    NosBool = false;
}

}  // namespace tv
