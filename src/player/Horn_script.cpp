/*
 * Sounds the horn for a fixed time: HornOn raises the flag that NewRayCast polls to push traffic
 * aside, starts the sound and schedules Hornsetfalse, which undoes both.
 */
#include "player/Horn_script.hpp"

#include "platform/surface/platform.hpp"

namespace tv {

void Horn_script::describe(TypeBuilder<Horn_script>& t) {
    t.field("horn", &Horn_script::horn).field("hornsound", &Horn_script::hornsound);
    t.op("HornOn", &Horn_script::HornOn).op("Hornsetfalse", &Horn_script::Hornsetfalse);
}

void Horn_script::start() {
    horn = false;
    hornsound = getComponent<AudioSource>();
}

void Horn_script::HornOn() {
    horn = true;
    log().info(horn ? "True" : "False");
    // Every press schedules its own end: the earliest pending one ends the horn.
    invoke(&Horn_script::Hornsetfalse, kHornSeconds);
    // Without a sound source the horn is silent, but the flag still moves traffic.
    if (AudioSource* sound = hornsound.get())
        sound->play();
}

void Horn_script::Hornsetfalse() {
    horn = false;
    log().info("hornoff");
    if (AudioSource* sound = hornsound.get())
        sound->stop();
}

}  // namespace tv
