#pragma once

#include "widgets/SectionedRowDelegate.hpp"

#include <QTreeView>

namespace dorvale {

/// The view of a `SectionedListModel` as a source list: no column header and no branch
/// marks, rows painted by a `SectionedRowDelegate` (or a delegate made from it). Expanding a
/// section makes its entries, and expanding an entry its sub-entries.
class SectionedList : public QTreeView {
    Q_OBJECT

public:
    static constexpr int iconSize = SectionedRowDelegate::iconSize;

    explicit SectionedList(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    /// Expands every section.
    void expandSections();
    /// Expands every section now and after each reset of the model, and keeps them open: a
    /// list whose sections are only headings, while its entries still open and close. A
    /// `SectionedListModel` then makes its sections' entries with each reset.
    void keepSectionsOpen();

private:
    bool m_sectionsOpen = false;
};

} // namespace dorvale
