#pragma once

#include "inventory/Recommendation.hpp"
#include "model/SafetyVerdict.hpp"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>

namespace dorvale {

/// One row of a deletion plan: the item a caller proposes, with the safety verdict the caller
/// computed for its path. Rows are identified by path alone: two items with the same path
/// are equal, whatever their other fields.
struct PlanItem : PlanCandidate {
    SafetyVerdict verdict{};

    friend bool operator==(const PlanItem& a, const PlanItem& b) { return a.path == b.path; }
};

/// How the item really goes when it is carried out: not by the program at all when its
/// installer removes it (nothing), deleted outright when the user chose permanent deletion,
/// otherwise in its own way. The confirmation words the plan by this and the run carries it
/// out by this, so the two cannot disagree.
[[nodiscard]] inline std::optional<Removal> effectiveRemoval(const PlanCandidate& item,
                                                             bool permanentDelete) {
    if (item.installer) {
        return std::nullopt;
    }
    return permanentDelete ? Removal::Permanent : item.removal;
}

} // namespace dorvale

template <>
struct std::hash<dorvale::PlanItem> {
    std::size_t operator()(const dorvale::PlanItem& item) const noexcept {
        return std::hash<std::string>{}(item.path);
    }
};
