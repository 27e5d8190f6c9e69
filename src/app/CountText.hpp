#pragma once

#include <QString>

#include <cstdint>

namespace dorvale {

/// A count as the screens show it: in the user's locale, with its digit grouping
/// ("1,441,792 files").
[[nodiscard]] QString countText(std::int64_t count);

/// `count` as a counted text takes it (`tr("%Ln files", nullptr, pluralCount(count))`): it
/// picks the text's form ("1 file", "2 files") and fills its "%n" ("%Ln" groups the digits
/// as `countText` does). The toolkit counts in `int`; a larger count is held at its largest,
/// which no list of the program reaches.
[[nodiscard]] int pluralCount(std::int64_t count);

} // namespace dorvale
