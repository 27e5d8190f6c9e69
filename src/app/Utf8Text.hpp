#pragma once

#include <QString>

#include <string_view>

namespace dorvale {

/// UTF-8 text of the core (titles, explanations, catalogue words) as a `QString`. Paths are
/// not such text: they go through `pathText`.
[[nodiscard]] QString utf8Text(std::string_view text);

} // namespace dorvale
