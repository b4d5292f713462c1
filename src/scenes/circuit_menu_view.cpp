/*
 * Four behaviours run the circuit menu each frame around one MainMenuManager. The turntable and
 * the two text behaviours read its state and carry it to the car on show and to the labels,
 * rewriting a text only when the value behind it changes. The key handler works the other way,
 * calling the manager and switching panels and cameras to step back one layer at a time.
 */
#include "scenes/circuit_menu_view.hpp"

#include "circuit/MainMenuManager.hpp"
#include "circuit/race_track.hpp"
#include "level/level_objects.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "scenes/circuit_cars.hpp"
#include "scenes/circuit_track_table.hpp"

namespace tv {

void CircuitTurntable::update() {
    GameObject* on = stand.get();
    if (!on)
        return;
    // Scaled by frame time, so the speed doesn't depend on the frame rate: at 14 degrees per
    // second a 0.02 s frame turns 0.28 degrees.
    const glm::quat turn = eulerToQuat({0, degreesPerSecond * time().deltaTime, 0});
    on->transform().setRotation(turn * on->transform().rotation());
    // The car copies the stand's rotation instead of adding its own turn, so a car spawned midway
    // falls in line at the next update.
    if (MainMenuManager* m = menu.get())
        if (GameObject* car = m->SpawnObject.get())
            car->transform().setRotation(on->transform().rotation());
}

void GarageCarLine::update() {
    const MainMenuManager* m = menu.get();
    if (!m || m->currentVehicle == shown_)
        return;
    // Remembered before the range check, so an index outside the garage leaves the old texts up
    // and isn't tried again until it changes.
    shown_ = m->currentVehicle;
    const std::vector<CircuitCar>& cars = circuitGarage();
    if (shown_ < 0 || shown_ >= static_cast<int>(cars.size()))
        return;
    const CircuitCar& car = cars[static_cast<std::size_t>(shown_)];
    if (title)
        title->setText(car.title);
    // The cast drops the fraction: 219.9 reads as 219 km/h.
    if (details)
        details->setText(car.blurb + "   |   top speed " +
                         std::to_string(static_cast<int>(car.model.maxSpeed)) + " km/h");
}

void QuickRaceLines::update() {
    const MainMenuManager* m = menu.get();
    if (!m)
        return;
    // shownTrack_ starts at 0, so the label is first written once TrackNO is something other than
    // 0.
    if (track && m->TrackNO != shownTrack_) {
        shownTrack_ = m->TrackNO;
        const std::string kind = isLapCircuit(shownTrack_) ? "lap circuit, 4 laps" : "road with traffic";
        track->setText(circuitTrackTable(engine()).track(shownTrack_).name + "  (" + kind + ")");
    }
    // The toggle's own caption says what pressing it does; this line says how the race will run.
    const int way = m->ReverseBtn || isLapCircuit(m->TrackNO) ? 0 : 1;
    // shownWay_ starts at -1, which matches neither way, so the first update with a label writes
    // it.
    if (direction && way != shownWay_) {
        shownWay_ = way;
        direction->setText(way == 0 ? "racing the usual way" : "racing the opposite way");
    }
}

void CircuitMenuKeys::start() {
    // The way in from the highway menu started the busy indicator as this scene loaded.
    platform().device.stopBusyIndicator();
}

void CircuitMenuKeys::update() {
    const Input& input = platform().input;
    if (input.backKeyDown() || input.gamepadButtonDown(GamepadButton::Back) ||
        input.gamepadButtonDown(GamepadButton::East))
        back();
}

// Closes the first open layer it finds and returns, so one press never closes two. Presses are
// ignored while the manager is loading.
void CircuitMenuKeys::back() {
    MainMenuManager* m = menu.get();
    if (!m || m->loading())
        return;
    if (isShown(m->quitConfirmWindow)) {
        m->CancelQuit();
        return;
    }
    // The lineup is left through its own button, so the key does whatever that button is bound to.
    if (isShown(lineup)) {
        if (Button* back = lineupBack.get())
            back->click();
        return;
    }
    if (isShown(garagePanel)) {
        m->BackBtn();
        m->DeActivateGarageObjects();
        setShown(garagePanel, false);
        // The main camera comes on before the garage camera goes off, so the switch never passes
        // through a state with both off.
        setShown(m->MainCamera, true);
        setShown(m->GarageCamera, false);
        setShown(mainPanel, true);
        return;
    }
    for (const Ref<GameObject>& screen : screens)
        if (isShown(screen)) {
            setShown(screen, false);
            setShown(mainPanel, true);
            return;
        }
    // On the main screen: home to the highway menu, behind its loading bar.
    if (!isShown(home))
        setShown(home, true);
}

}  // namespace tv
