/*
 * Asks for a scene and shows the busy indicator and cover only if the engine accepts the request.
 */
#include "scenes/scene_opener.hpp"

#include "platform/surface/platform.hpp"

namespace tv {

void SceneOpener::Open(const std::string& sceneName) {
    if (!engine().loadScene(sceneName))
        return;
    platform().device.startBusyIndicator();
    if (GameObject* cover = picture.get())
        cover->setActive(true);
}

}  // namespace tv
