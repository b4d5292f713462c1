#pragma once

namespace tv {

/// What the traffic racer keeps across scene loads: its classes' static fields. It lives in the
/// engine's record (`statics<GameStatics>()`), so a new engine, and every test, starts from the
/// defaults.
struct GameStatics {
    /// The level number the menu hands to a level scene (the level controller's static
    /// `LevelNus`): the index of the level in its mode's level lists; entry 0 is never played.
    int LevelNus = 0;
};

}  // namespace tv
