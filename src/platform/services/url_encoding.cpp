/*
 * Builds query strings byte by byte: withQueryParameter splits a URL at its fragment and passes
 * the new name and value through percentEncode, leaving the rest of the URL as it came.
 */
#include "platform/services/url_encoding.hpp"

namespace tv {
namespace {

bool isUnreserved(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '.' || c == '_' || c == '~';
}

}  // namespace

std::string percentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (char c : text) {
        // A plain char may be signed; as unsigned, byte 0xC3 shifts to index 12 and masks to 3,
        // giving %C3.
        const auto byte = static_cast<unsigned char>(c);
        if (isUnreserved(byte)) {
            out.push_back(c);
        } else {
            out.push_back('%');
            out.push_back(kHex[byte >> 4]);
            out.push_back(kHex[byte & 0x0F]);
        }
    }
    return out;
}

// For example, a?x=1#top with n and "b c" gives a?x=1&n=b%20c#top; a base already ending in ? or &
// gets no second separator.
std::string withQueryParameter(std::string_view url, std::string_view name, std::string_view value) {
    const std::size_t hash = url.find('#');
    const std::string_view base = url.substr(0, hash);
    const std::string_view fragment = hash == std::string_view::npos ? std::string_view{} : url.substr(hash);
    std::string out(base);
    if (base.find('?') == std::string_view::npos)
        out.push_back('?');
    else if (out.back() != '?' && out.back() != '&')
        out.push_back('&');
    out.append(percentEncode(name)).push_back('=');
    out.append(percentEncode(value)).append(fragment);
    return out;
}

}  // namespace tv
