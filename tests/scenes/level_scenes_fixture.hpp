/*
 * Tests derive from LevelScenes, call play first and then reach the level's manager through gm(),
 * which dereferences what it finds and so needs a level scene loaded.
 */
#pragma once
// The four real traffic-racer level scenes, loaded at a chosen level with its mode picked.
#include "content/traffic_levels.hpp"
#include "level/GameMangerScript.hpp"
#include "scenes/scene_list.hpp"
#include "state/game_statics.hpp"
#include "state/scene_names.hpp"
#include "support/game_fixture.hpp"

namespace tv::testing {

struct ModeScene {
    GameMode mode;
    const char* scene;
};

// The order matters: tests pick the one-way scene as index 0 and the two-way scene as index 1.
inline constexpr ModeScene kScenes[] = {{GameMode::OneWay, scenes::Level1},
                                        {GameMode::TwoWay, scenes::TwoWayLevel1},
                                        {GameMode::TimeLeft, scenes::TimeLevel1},
                                        {GameMode::Race, scenes::RaceLevel1}};

class LevelScenes : public GameTest {
  protected:
    LevelScenes() { registerGameScenes(engine.buildList()); }

    void play(const ModeScene& m, int level) {
        for (const GameModeInfo& info : gameModes())
            platform().store.setInt(info.flagKey, info.mode == m.mode ? 1 : 0);
        // Set before the load, so the scene already finds its level number when it starts.
        engine.statics<GameStatics>().LevelNus = level;
        ASSERT_TRUE(engine.loadSceneNow(m.scene));
        engine.runFrame(0);
    }
    GameMangerScript& gm() { return *scene().findObjectOfType<GameMangerScript>(); }
};

}  // namespace tv::testing
