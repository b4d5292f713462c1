// The countdown before a level runs, its time limit, and the controller's short messages.
#include <cmath>
#include <cstdlib>
#include <string>

#include "level/GameMangerScript.hpp"
#include "level/RCCButtons.hpp"
#include "level/level_objects.hpp"
#include "level/time_display.hpp"
#include "platform/ui/text.hpp"
#include "state/pref_keys.hpp"
#include "traffic/AICarStraightScript.hpp"

namespace tv {

Routine GameMangerScript::RaceInfoText() {
    showText(RaceInfo, "3");
    co_await wait(1);
    showText(RaceInfo, "2");
    co_await wait(1);
    showText(RaceInfo, "1");
    co_await wait(1);
    showText(RaceInfo, "GO");
    co_await wait(0.3f);
    showText(RaceInfo, "START NOW");
    co_await wait(1);
    showText(RaceInfo, "");
    RCCButtons::show(engine());
    engine().setListenerVolume(1);
    PlayerVehcleControlable(true);
    StartScore = true;
    StartTimer = true;
    for (const Ref<AICarStraightScript>& driver : AiScript)
        if (AICarStraightScript* ai = driver.get())
            ai->setEnabled(true);
}

void GameMangerScript::TimerCount() {
    // Once the level has an outcome the clock stops, leaving the display as it was.
    if (!useTimer || !LevelCompleteCallOnce || !LevelFailedCallOnce)
        return;
    if (!PauseTime) {
        timer -= time().deltaTime;
        const auto whole = static_cast<int>(std::trunc(timer));
        const bool changed = whole / 60 != minutes || whole % 60 != seconds || !timeShown_;
        minutes = whole / 60;
        seconds = whole % 60;  // C++ keeps the sign of the dividend, as the display wants
        if (changed) {
            showText(TimeShow, formatMinutesSeconds(minutes, seconds));
            timeShown_ = true;
        }
    }
    if (timer <= 0) {
        // Repeats every frame while the time is up; both callees ignore the repeats.
        if (platform().store.getInt(keys::playServicescheck) == 1)
            LevelGetExtraTimecall();
        else
            LevelFailedcall();
    }
}

void GameMangerScript::ShowTimerMsg() {
    setShown(TimeBonusAdd, true);
    invoke(&GameMangerScript::RemoveTimerMsg, 1.2f);
}

void GameMangerScript::RemoveTimerMsg() {
    setShown(TimeBonusAdd, false);
}

void GameMangerScript::ShowTimeTrackNo(int CounterInfo) {
    // The display always counts out of three, whatever the path's length.
    showText(TimeTrackinfoText, "Total Pionts :" + std::to_string(CounterInfo) + "/3");
}

void GameMangerScript::ShowMessage() {
    setShown(JumpArrow, true);
    invoke(&GameMangerScript::ClearMessage, 1.1f);
}

void GameMangerScript::ClearMessage() {
    setShown(JumpArrow, false);
}

void GameMangerScript::ShowWrongDirectionMsg() {
    setShown(DireactionText, true);
}

void GameMangerScript::ClearWrongDirectionMsg() {
    setShown(DireactionText, false);
}

}  // namespace tv
