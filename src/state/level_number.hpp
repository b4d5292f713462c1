#pragma once

namespace tv::state {

/// The level number the menu hands to a level scene (`LevelNus`): the index of the level in its
/// mode's level lists; entry 0 is never played. Static, so it outlives scene loads.
inline int levelNus = 0;

}  // namespace tv::state
