#pragma once

#include "app/PlanItem.hpp"
#include "model/Removal.hpp"

#include <QString>

namespace dorvale {

/// How an item goes, in the words every list shows beside it: "Moved to Trash" or
/// "Deleted immediately".
[[nodiscard]] QString removalText(Removal removal);

/// How `item` really goes (`effectiveRemoval`) in those words; an application its installer
/// removes reads "Uninstalled by <installer>".
[[nodiscard]] QString removalText(const PlanCandidate& item, bool permanentDelete);

} // namespace dorvale
