#pragma once
#include <string>
#include <string_view>

namespace tv {

/// `text` with every byte outside the unreserved set (A-Z a-z 0-9 - . _ ~) written as %XX
/// (upper-case hex), so it can travel as one query parameter value.
std::string percentEncode(std::string_view text);

/// `url` with the query parameter `name`=percentEncode(`value`) added: after "?" when the URL
/// has no query yet, after "&" otherwise, and before any "#fragment".
std::string withQueryParameter(std::string_view url, std::string_view name, std::string_view value);

}  // namespace tv
