/*
 * Turns a button's fixed zero-based index into an opened link.
 */
#include "frontend/GAMES_LINKS.hpp"

#include "platform/surface/platform.hpp"

namespace tv {

void GAMES_LINKS::openGame(std::size_t index) {
    Device& device = platform().device;
    device.openLink(device.links().otherGameLinks[index]);
}

}  // namespace tv
