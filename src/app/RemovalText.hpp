#pragma once

#include "model/Removal.hpp"

#include <QString>

namespace dorvale {

/// How an item goes, in the words every list shows beside it: "Moved to Trash" or
/// "Deleted immediately".
[[nodiscard]] QString removalText(Removal removal);

} // namespace dorvale
