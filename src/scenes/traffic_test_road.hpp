#pragma once

namespace tv {

class Scene;

/// A test road for the traffic drivers: a three-lane road whose lanes carry lines of traffic at
/// mixed speeds (a slow lorry leads one lane and turns off onto a service road), a second road
/// with the circuit race's wheel-driven traffic, and an oval on which a wheel-driven rival laps
/// its waypoints. The player's car waits on the verge to be driven among them.
void buildTrafficTestRoad(Scene& scene);

}  // namespace tv
