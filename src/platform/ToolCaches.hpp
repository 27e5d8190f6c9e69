#pragma once

#include <set>
#include <string>

namespace dorvale {

/// The entries of the cache folder ($XDG_CACHE_HOME) in which developer and data tools keep
/// downloads that are costly to fetch again (packages, models, browsers for tests, build
/// caches), by their exact names. Every other entry there is an application's cache.
[[nodiscard]] const std::set<std::string, std::less<>>& toolCacheNames();

} // namespace dorvale
