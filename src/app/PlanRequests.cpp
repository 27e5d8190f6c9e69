/*
 * Decides which plan items a confirmation takes, and turns them into deletion requests that each
 * get a fresh id.
 */
#include "app/PlanRequests.hpp"

namespace dorvale {

bool isConfirmed(const PlanItem& item, bool includeReview) {
    const Risk risk = item.verdict.risk;
    // Safe always passes, Review only with includeReview, and every other risk never does.
    return risk == Risk::Safe || (risk == Risk::Review && includeReview);
}

std::vector<DeletionRequest> requestsFor(const std::vector<PlanItem>& items, bool includeReview,
                                         bool permanent) {
    std::vector<DeletionRequest> requests;
    for (const PlanItem& item : items) {
        // An item its installer removes has no removal and is skipped even when its risk is
        // confirmed; with permanent set, every other item goes Permanent.
        const std::optional<Removal> removal = effectiveRemoval(item, permanent);
        if (removal && isConfirmed(item, includeReview)) {
            // The request records the risk the user confirmed and the copies the item keeps.
            requests.push_back(DeletionRequest{.id = Uuid::random(),
                                               .path = item.path,
                                               .removal = *removal,
                                               .confirmedRisk = item.verdict.risk,
                                               .keptCopies = item.keptCopies});
        }
    }
    return requests;
}

} // namespace dorvale
