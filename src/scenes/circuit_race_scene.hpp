#pragma once

namespace tv {

class Scene;

/// "MyScene": the circuit race. Its controller chooses one of the 24 tracks of the engine's track
/// table when it starts, from what the circuit menu stored; every track's routes, start grids and
/// checkpoints are laid out here, and the chosen track builds its scenery as it is switched on.
void buildCircuitRaceScene(Scene& scene);

}  // namespace tv
