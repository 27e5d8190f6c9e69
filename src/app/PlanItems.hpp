#pragma once

#include "app/PlanItem.hpp"

#include <cstddef>
#include <memory>
#include <utility>
#include <vector>

namespace dorvale {

/// The items of a deletion plan, read like a vector that never changes. A plan passes by
/// value from the state to the sheet and on to the run; its items are shared, not copied,
/// so that passing a plan of 300,000 items costs no more than one of three.
class PlanItems {
public:
    PlanItems() = default;
    // Implicit, so that a plan is written with its items as a vector.
    PlanItems(std::vector<PlanItem> items)
        : m_items(std::make_shared<const std::vector<PlanItem>>(std::move(items))) {}

    /// The items, as one vector shared by every copy.
    [[nodiscard]] const std::vector<PlanItem>& all() const {
        static const std::vector<PlanItem> none;
        return m_items ? *m_items : none;
    }
    // Read as the vector it holds wherever a vector is asked for.
    operator const std::vector<PlanItem>&() const { return all(); }

    [[nodiscard]] std::size_t size() const { return all().size(); }
    [[nodiscard]] bool empty() const { return all().empty(); }
    [[nodiscard]] const PlanItem& operator[](std::size_t index) const { return all()[index]; }
    [[nodiscard]] const PlanItem& front() const { return all().front(); }
    [[nodiscard]] const PlanItem& back() const { return all().back(); }
    [[nodiscard]] auto begin() const { return all().begin(); }
    [[nodiscard]] auto end() const { return all().end(); }

private:
    std::shared_ptr<const std::vector<PlanItem>> m_items;
};

} // namespace dorvale
