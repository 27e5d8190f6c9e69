#pragma once

#include "app/PlanItems.hpp"
#include "platform/Uuid.hpp"

#include <QString>

namespace dorvale {

/// What the deletion confirmation sheet shows. Identified by `id`, fresh for each request.
struct DeletionPlan {
    Uuid id = Uuid::random();
    /// The sheet's title.
    QString title{};
    /// In the order the caller gave them, items inside another item already left out.
    PlanItems items{};
    /// The verdicts are still being made on a worker: `items` is empty, the sheet shows that
    /// it is checking them, and the plan cannot be confirmed. The finished plan keeps the id,
    /// so the sheet open for it stays and fills in.
    bool loading = false;
};

} // namespace dorvale
