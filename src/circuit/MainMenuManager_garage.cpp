// The garage: one car on show on its stand at a time, browsed with next and previous; cars whose
// unlock flag is still 0 show the lock cover and cannot be chosen.
#include "circuit/MainMenuManager.hpp"
#include "circuit/circuit_garage.hpp"
#include "level/level_objects.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/text.hpp"
#include "state/pref_keys.hpp"

namespace tv {

// A car with no unlock key counts as open; for the others the stored flag must be exactly 1.
bool MainMenuManager::carOnShowUnlocked() const {
    const char* flag = carUnlockKey(currentVehicle);
    return !flag || platform().store.getInt(flag) == 1;
}

void MainMenuManager::removeCarOnShow() {
    if (GameObject* car = SpawnObject.get())
        car->destroy();
    // Cleared so that later calls do not reach the destroyed car.
    SpawnObject = nullptr;
}

void MainMenuManager::showCar() {
    // Each step replaces the car on show: never two on the stand.
    removeCarOnShow();
    // With an index outside the list the stand stays empty and the lock cover keeps its state.
    if (currentVehicle < 0 || currentVehicle >= static_cast<int>(PlayerVehicles.size()))
        return;
    const GameObject* stand = spawnpostion.get();
    const glm::vec3 at = stand ? stand->transform().position() : glm::vec3(0);
    // Without a stand the car appears at the origin, unturned: glm::quat takes w first, so this is
    // the identity rotation.
    const glm::quat facing = stand ? stand->transform().rotation() : glm::quat(1, 0, 0, 0);
    SpawnObject = scene().instantiate(PlayerVehicles[static_cast<std::size_t>(currentVehicle)], at, facing);
    showLock();
}

// Follows currentVehicle, so it must run again after each change of car; showCar does that.
void MainMenuManager::showLock() {
    const bool open = carOnShowUnlocked();
    setShown(CarLockBtn, !open);
    if (!open)
        if (GameObject* cover = CarLockBtn.get())
            if (Text* reason = cover->getComponentInChildren<Text>())
                reason->setText("WIN LEVEL " + std::to_string(unlockingLevel(currentVehicle)) + " TO UNLOCK");
    // A locked car cannot be chosen: its choose button takes no presses.
    if (GameObject* choose = Play.get())
        if (auto* button = choose->getComponent<Button>())
            button->setInteractable(open);
}

void MainMenuManager::NextCar() {
    // Stops at the last car without wrapping. The cast comes before the subtraction, so an empty
    // list gives -1 and returns here.
    if (currentVehicle >= static_cast<int>(PlayerVehicles.size()) - 1)
        return;
    currentVehicle += 1;
    showCar();
}

void MainMenuManager::PreviousCar() {
    if (currentVehicle <= 0)
        return;
    currentVehicle -= 1;
    showCar();
}

void MainMenuManager::SelectCar() {
    // Checked again here because SelectCar can be called without its button. A locked car leaves
    // the stored choice and the cameras unchanged.
    if (!carOnShowUnlocked()) {
        log().info("car " + std::to_string(currentVehicle) + " is locked");
        return;
    }
    platform().store.setInt(keys::SelectedVehicle, currentVehicle);
    setShown(MainCamera, true);
    setShown(GarageCamera, false);
}

void MainMenuManager::ActivateGarageObjects() {
    // Comes before the loop so that SpawnObject already refers to the new car when it is shown.
    showCar();
    for (const Ref<GameObject>* shown :
         {&Next, &Pre, &Play, &Garage, &SpawnPosition, &SpawnObject, &GarageCamera})
        setShown(*shown, true);
    setShown(MainCamera, false);
}

// Takes the car away but leaves both cameras as they are.
void MainMenuManager::DeActivateGarageObjects() {
    for (const Ref<GameObject>* hidden : {&Next, &Pre, &Play, &Back, &Garage, &SpawnPosition, &SpawnObject})
        setShown(*hidden, false);
    setShown(CarLockBtn, false);
    removeCarOnShow();
}

// The stand is switched on even when the car index turns out to be invalid.
void MainMenuManager::ActivateSpawnPosition(GameObject* sp) {
    if (sp)
        sp->setActive(true);
    showCar();
    for (const Ref<GameObject>* shown : {&Next, &Pre, &Play})
        setShown(*shown, true);
}

void MainMenuManager::DeactivateSpawnPosition(GameObject* sp) {
    if (sp)
        sp->setActive(false);
    setShown(CarLockBtn, false);
    removeCarOnShow();
}

// Hides controls only; the car stays on its stand.
void MainMenuManager::BackBtn() {
    for (const Ref<GameObject>* hidden : {&Next, &Pre, &Play, &CarLockBtn})
        setShown(*hidden, false);
}

// Unlike BackBtn, leaves the lock cover alone.
void MainMenuManager::PlayBtn() {
    for (const Ref<GameObject>* hidden : {&Next, &Pre, &Play})
        setShown(*hidden, false);
}

}  // namespace tv
