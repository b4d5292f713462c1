#pragma once
#include <string>
#include <string_view>

namespace tv {

/// Whether a link may be handed to the desktop's opener, and why not.
struct LinkCheck {
    bool ok = false;
    std::string problem;  ///< one line for the log when !ok
};

/// Links come from settings files a player can edit, so only web pages pass: an http or https
/// scheme (any case), "://", a host, at most 2048 characters, and nothing but printable ASCII
/// (anything else must be percent-encoded). Characters a shell would act on are fine: the link
/// is passed as one argument, never through a shell.
LinkCheck checkOpenableLink(std::string_view url);

}  // namespace tv
