#include "platform/services/link_check.hpp"

#include <cctype>
#include <utility>

namespace tv {
namespace {

constexpr std::size_t kMaxLinkLength = 2048;

bool startsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    return true;
}

LinkCheck refuse(std::string problem) {
    return LinkCheck{false, std::move(problem)};
}

}  // namespace

LinkCheck checkOpenableLink(std::string_view url) {
    if (url.empty())
        return refuse("the link is empty");
    if (url.size() > kMaxLinkLength)
        return refuse("the link is longer than 2048 characters");
    for (char c : url) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte >= 0x7F)
            return refuse("the link holds a space, a control character or a non-ASCII byte");
    }
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return refuse("only http and https links are opened");
    if (rest.empty() || rest.front() == '/' || rest.front() == '?' || rest.front() == '#')
        return refuse("the link names no host");
    return LinkCheck{true, {}};
}

}  // namespace tv
