#include "app/ui_anchor_tool.hpp"

#include <cstdio>

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "app/data_dir.hpp"
#include "app/game_setup.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/surface/platform.hpp"
#include "platform/ui/canvas.hpp"
#include "presentation/UI_SlideIn.hpp"
#include "presentation/UiAnchor.hpp"

namespace tv {
namespace {

std::string pair(glm::vec2 v) {
    // Rounded as printed, so that a corner a rounding error beyond an edge reads 0, never "-0".
    v = glm::round(v * 10000.0f) / 10000.0f + glm::vec2(0.0f);
    char text[48];
    std::snprintf(text, sizeof text, "(%.4f, %.4f)", static_cast<double>(v.x), static_cast<double>(v.y));
    return text;
}

// The objects to re-anchor: the one at `path`, or every top-level canvas.
std::vector<GameObject*> startingPoints(const Scene& scene, const std::string& path) {
    std::vector<GameObject*> found;
    if (!path.empty()) {
        if (GameObject* object = scene.findPath(path))
            found.push_back(object);
        return found;
    }
    for (GameObject* root : scene.roots())
        if (root->getComponent<Canvas>())
            found.push_back(root);
    return found;
}

int fail(const std::string& message) {
    std::fprintf(stderr, "torvanta: %s\n", message.c_str());
    return 2;
}

}  // namespace

int runUiAnchor(const std::string& target, int width, int height) {
    const std::size_t colon = target.find(':');
    const std::string sceneName = target.substr(0, colon);
    const std::string path = colon == std::string::npos ? "" : target.substr(colon + 1);

    // A throwaway store: building a scene may read settings, and nothing here is the player's.
    TemporaryDataDir data;
    if (data.path().empty())
        return fail("--ui-anchor could not make a temporary data folder");
    GameSetup setup;
    setup.dataDir = data.path();
    std::unique_ptr<Engine> engine = createGameEngine(setup);
    engine->platform().ui.setScreenSize(width, height);
    if (!engine->loadSceneNow(std::string_view(sceneName)))
        return fail("--ui-anchor: there is no scene called '" + sceneName + "'");
    // What the scene laid out is what gets anchored, not where a panel sliding in as the scene
    // opened happens to be on its way.
    for (UI_SlideIn* slide : engine->scene().findObjectsOfType<UI_SlideIn>())
        slide->restAtLayout();
    const std::vector<GameObject*> starts = startingPoints(engine->scene(), path);
    if (starts.empty())
        return fail(path.empty() ? "--ui-anchor: scene '" + sceneName + "' has no canvas"
                                 : "--ui-anchor: scene '" + sceneName + "' has no object at '" + path + "'");

    std::printf("# %s at %dx%d: each rectangle's anchors, before -> after; its offsets become (0, 0)\n",
                sceneName.c_str(), width, height);
    int changed = 0;
    for (GameObject* start : starts) {
        UiAnchor& aid = start->addComponent<UiAnchor>();
        aid.AnchorAll();
        for (const AnchorChange& c : aid.changes())
            std::printf("%s  min %s -> %s  max %s -> %s\n", c.path.c_str(), pair(c.oldMin).c_str(),
                        pair(c.newMin).c_str(), pair(c.oldMax).c_str(), pair(c.newMax).c_str());
        changed += aid.changedCount();
    }
    std::printf("# %d rectangles re-anchored\n", changed);
    return 0;
}

}  // namespace tv
