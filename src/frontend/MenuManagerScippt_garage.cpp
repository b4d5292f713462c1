// The garage: the car on the stand, stepping through the cars, buying one with coins, paint, and
// the rewarded video that pays 500 coins.
#include "frontend/MenuManagerScippt.hpp"
#include "frontend/ui_switches.hpp"
#include "platform/surface/platform.hpp"
#include "state/pref_keys.hpp"

namespace tv {

using frontend::setShown;

namespace {

// Cars 1 and 2 are driven without buying; from car 3 on a car must be bought once.
constexpr int kFirstCarForSale = 3;

std::string ownershipKey(int car) {
    return PrefStore::keyWithNumber(keys::SelectedVehicle, car);
}

template <class List>
bool indexes(const List& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

}  // namespace

// A model that is already on the stand goes first: a second one would stay there for good, out
// of reach of every later change of car.
void MenuManagerScippt::showCar() {
    dropCar();
    if (!indexes(PlayerVehicles, currentVehicle))
        return;
    GameObject* stand = spawnpostion.get();
    const glm::vec3 at = stand ? stand->transform().position() : glm::vec3(0);
    const glm::quat turn = stand ? stand->transform().rotation() : glm::quat(1, 0, 0, 0);
    SpawnObject = scene().instantiate(PlayerVehicles[static_cast<std::size_t>(currentVehicle)], at, turn);
}

void MenuManagerScippt::dropCar() {
    if (GameObject* model = SpawnObject.get())
        model->destroy();
    SpawnObject = nullptr;
}

void MenuManagerScippt::CarSpawn() {
    showCar();
    setShown(GarageCamera.get(), true);
    setShown(MainCamera.get(), false);
}

void MenuManagerScippt::NextCar() {
    if (currentVehicle >= static_cast<int>(PlayerVehicles.size()) - 1)
        return;
    ++currentVehicle;
    showCar();
    platform().store.setInt(keys::SelectedVehicle, currentVehicle);
    CheckVehicle();
}

void MenuManagerScippt::PreviousCar() {
    if (currentVehicle <= 0)
        return;
    --currentVehicle;
    showCar();
    platform().store.setInt(keys::SelectedVehicle, currentVehicle);
    CheckVehicle();
}

void MenuManagerScippt::SelectCar() {
    platform().store.setInt(keys::SelectedVehicle, currentVehicle);
    dropCar();
    platform().analytics.designEvent("carbtn_click");
}

void MenuManagerScippt::bac() {
    dropCar();
    setShown(GarageCamera.get(), false);
    setShown(MainCamera.get(), true);
}

void MenuManagerScippt::BackBtn() {
    dropCar();
}

void MenuManagerScippt::CheckVehicle() {
    const int n = currentVehicle;
    if (n == 0 || platform().store.getInt(ownershipKey(n)) != 0) {
        setShown(PlayLockBtn.get(), false);
        setShown(BuyCarBtn.get(), false);
        setShown(ColorShow.get(), true);
    } else if (n >= kFirstCarForSale) {
        setShown(PlayLockBtn.get(), true);
        setShown(BuyCarBtn.get(), true);
        setShown(ColorShow.get(), false);
        if (indexes(CarUnlockingScore, n))
            frontend::write(CarPrice.get(), std::to_string(CarUnlockingScore[static_cast<std::size_t>(n)]));
    } else {
        setShown(PlayLockBtn.get(), false);
        setShown(BuyCarBtn.get(), false);
        setShown(ColorShow.get(), false);
    }
}

void MenuManagerScippt::showBuyMessage(const char* message) {
    setShown(InsufficeintScorePanel.get(), true);
    frontend::write(VehiclePurchasingInfoText.get(), message);
    invoke(&MenuManagerScippt::OffCarMsg, kCarMessageSeconds);
}

void MenuManagerScippt::BuyVehicle() {
    const int n = currentVehicle;
    // A car without a price in the list cannot be sold.
    if (!indexes(CarUnlockingScore, n))
        return;
    PrefStore& store = platform().store;
    const int price = CarUnlockingScore[static_cast<std::size_t>(n)];
    const int balance = store.getInt(keys::TotalScore);
    if (balance < price) {
        setShown(BuyCarBtn.get(), true);
        setShown(PlayLockBtn.get(), true);
        setShown(ColorShow.get(), false);
        showBuyMessage(kInsufficientScore);
        CheckScore();
        CheckVehicle();
        return;
    }
    store.setInt(ownershipKey(n), 1);
    store.setInt(keys::TotalScore, balance - price);
    showBuyMessage(kCarPurchased);
    setShown(BuyCarBtn.get(), false);
    setShown(PlayLockBtn.get(), false);
    setShown(ColorShow.get(), true);
    CheckScore();
    CheckVehicle();
}

void MenuManagerScippt::OffCarMsg() {
    setShown(InsufficeintScorePanel.get(), false);
}

// The paint stays on the car's material for the rest of the run; it is not stored.
void MenuManagerScippt::ChangeCarColor(int selectedcolor) {
    if (!indexes(carsMaterial, currentVehicle) || !indexes(Colors, selectedcolor))
        return;
    if (const MaterialPtr& body = carsMaterial[static_cast<std::size_t>(currentVehicle)])
        body->color = Colors[static_cast<std::size_t>(selectedcolor)];
}

void MenuManagerScippt::Get500Coins() {
    PrefStore& store = platform().store;
    if (store.getInt(keys::playServicescheck) == 1)
        store.setInt(keys::RewardAdCallDB, 1);
}

void MenuManagerScippt::pollRewardedCoins() {
    PrefStore& store = platform().store;
    if (store.getInt(keys::RewardWacthed) != kRewardEarned)
        return;
    const int balance = store.getInt(keys::TotalScore) + kRewardCoins;
    store.setInt(keys::TotalScore, balance);
    frontend::write(TotalScore.get(), std::to_string(balance));
    store.setInt(keys::RewardWacthed, kRewardNone);
}

}  // namespace tv
