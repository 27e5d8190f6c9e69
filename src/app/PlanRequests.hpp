#pragma once

#include "app/PlanItem.hpp"
#include "model/DeletionRequest.hpp"

#include <vector>

/// What confirming a plan asks of the deletion engine. The confirmation sheet and Quick
/// Clean's review page both confirm through these, so what a confirmation takes and how each
/// item goes are decided in one place.
namespace dorvale {

/// Whether confirming takes the item: a safe one, and a review one when the review items were
/// acknowledged; a protected one never.
[[nodiscard]] bool isConfirmed(const PlanItem& item, bool includeReview);

/// One request for each item confirming takes, in order, going as `effectiveRemoval` says
/// and carrying the copies it keeps. An application its installer removes has none: it is
/// left to the installer.
[[nodiscard]] std::vector<DeletionRequest> requestsFor(const std::vector<PlanItem>& items,
                                                       bool includeReview, bool permanent);

} // namespace dorvale
