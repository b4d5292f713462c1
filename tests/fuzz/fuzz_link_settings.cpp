// Any bytes as a settings.json: reading it never crashes, a problem is one line of valid text, and
// once vetted every link would be opened and the share text is within its cap.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/core/utf8.hpp"
#include "platform/services/link_check.hpp"
#include "platform/services/link_settings.hpp"

namespace {

void require(bool condition) {
    if (!condition)
        std::abort();
}

void requireOneLine(const std::string& text) {
    require(text.find('\n') == std::string::npos && tv::isValidUtf8(text));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Defaults as a game hands them over: every link openable.
    tv::LinkSettings defaults;
    defaults.storePageLink = "https://links.example/store";
    defaults.webSharePage = "https://links.example/share";
    defaults.makerStorePage = "https://links.example/maker";
    defaults.otherGameLinks = {"https://links.example/1", "https://links.example/2",
                               "https://links.example/3", "https://links.example/4"};
    tv::LinkSettings settings = defaults;
    const std::string problem =
        tv::applyLinkSettings(std::string(reinterpret_cast<const char*>(data), size), settings);
    requireOneLine(problem);
    for (const std::string& change : tv::vetLinkSettings(settings, defaults))
        requireOneLine(change);
    for (const std::string* link :
         {&settings.storePageLink, &settings.webSharePage, &settings.makerStorePage})
        require(tv::checkOpenableLink(*link).ok);
    for (const std::string& link : settings.otherGameLinks)
        require(tv::checkOpenableLink(link).ok);
    require(tv::isValidUtf8(settings.shareText));
    require(tv::utf8Length(settings.shareText) <= tv::kMaxShareTextCharacters);
    return 0;
}
