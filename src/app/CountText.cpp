/*
 * Formats counts for display and narrows them for the toolkit's counted texts.
 */
#include "app/CountText.hpp"

#include <QLocale>

#include <algorithm>
#include <limits>

namespace dorvale {

QString countText(std::int64_t count) {
    return QLocale().toString(static_cast<qlonglong>(count));
}

int pluralCount(std::int64_t count) {
    // Clamps into 0 to the largest int: -3 gives 0, 5,000,000,000 gives 2,147,483,647, and any
    // count in range passes unchanged.
    return static_cast<int>(std::clamp<std::int64_t>(count, 0, std::numeric_limits<int>::max()));
}

} // namespace dorvale
