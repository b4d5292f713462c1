// The countdown that holds the cars on the grid, and the turn warnings.
#include "circuit/GamePlay.hpp"
#include "level/RCCButtons.hpp"
#include "level/level_objects.hpp"

namespace tv {
namespace {

constexpr float kArrowSeconds = 3;  // a turn warning stays this long

}  // namespace

Routine GamePlay::StartRace() {
    showText(RaceInfo, "3");
    co_await wait(1);
    showText(RaceInfo, "2");
    co_await wait(1);
    showText(RaceInfo, "1");
    co_await wait(1);
    showText(RaceInfo, "GO");
    RCCButtons::show(engine());
    AICarControllable(true);
    PlayerVehcleControlable(true);
    co_await wait(1);
    showText(RaceInfo, "");
}

void GamePlay::ShowMessage(int MessageNo) {
    if (MessageNo == 1)
        setShown(RightArrow, true);
    else if (MessageNo == 2)
        setShown(LeftArrow, true);
    invoke(&GamePlay::ClearMessage, kArrowSeconds);
}

void GamePlay::ClearMessage() {
    setShown(RightArrow, false);
    setShown(LeftArrow, false);
}

}  // namespace tv
