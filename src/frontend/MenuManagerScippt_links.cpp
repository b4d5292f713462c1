// The menu's share and link buttons. Every link and the share text are settings (links in
// settings.json), never written here.
#include "frontend/MenuManagerScippt.hpp"
#include "platform/surface/platform.hpp"

namespace tv {

void MenuManagerScippt::ShareBtn() {
    Device& device = platform().device;
    device.shareLink(device.links().shareText, device.links().storePageLink);
}

void MenuManagerScippt::FaceBookBtn() {
    Device& device = platform().device;
    device.openLink(device.links().webShareUrl(device.links().storePageLink));
}

void MenuManagerScippt::MoreBtn() {
    // The "more" button opens its panel through the scene's bindings; it has nothing of its own to do.
}

}  // namespace tv
