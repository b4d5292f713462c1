// Live ranks from the progress counters, the finishing order that decides a lap circuit, and the
// lap display.
#include "circuit/CarPositioning.hpp"
#include "circuit/GamePlay.hpp"
#include "circuit/race_texts.hpp"
#include "level/level_objects.hpp"
#include "platform/ui/text_label_3d.hpp"
#include "state/object_names.hpp"

namespace tv {

void GamePlay::lateUpdate() {
    // Cars level on progress share the worse rank: the rank is the field's size less the cars
    // strictly behind.
    const int field = static_cast<int>(CarPositioningScript.size());
    for (const Ref<CarPositioning>& counter : CarPositioningScript) {
        const CarPositioning* c = counter.get();
        if (!c)
            continue;
        Position = field;
        for (const Ref<CarPositioning>& other : CarPositioningScript)
            if (const CarPositioning* d = other.get(); d && d->i < c->i)
                Position -= 1;
        if (calculatePositions)
            c->showRank(Position);
    }
}

void GamePlay::CalaculatePositions(GameObject* car) {
    if (!car)
        return;
    // A car that drives on after its finish reports again each lap; reports past the last slot are
    // dropped, and the result still rests on whether an opponent reported before the player.
    const bool room = carNo >= 0 && carNo < static_cast<int>(Carpositions.size());
    if (room)
        Carpositions[static_cast<std::size_t>(carNo)] = car;
    if (car->name() == names::Player) {
        const GameObject* first = Carpositions.empty() ? nullptr : Carpositions.front().get();
        if (first && first->name() == names::Player)
            MissionComplete();
        else
            MissionFailed();
        return;
    }
    if (room)
        carNo += 1;
}

void GamePlay::ShowLapNo(int lapNo) {
    showText(LapInfoText, lapLabel(lapNo));
}

}  // namespace tv
