/*
 * Sets up a tree view as a flat, frameless, single-selection source list painted by
 * SectionedRowDelegate. It also drives the model's lazy row creation: expanding a header or an
 * entry asks a SectionedListModel to make that level's rows. With keepSectionsOpen, a header is
 * expanded again whenever it is collapsed and after every model reset, and the model makes entries
 * on reset as well.
 */
#include "widgets/SectionedList.hpp"

#include "widgets/SectionedListModel.hpp"
#include "widgets/SectionedRowDelegate.hpp"

namespace dorvale {

SectionedList::SectionedList(QWidget* parent)
    : QTreeView(parent) {
    setHeaderHidden(true);
    setRootIsDecorated(false);
    setIndentation(0);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setIconSize(QSize(iconSize, iconSize));
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    setMouseTracking(true);
    setItemDelegate(new SectionedRowDelegate(this));
    // Leaves the delegate's margin above the first row.
    setContentsMargins(0, SectionedRowDelegate::margin, 0, 0);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows are made on demand: expanding a header asks for its section's entries, and expanding an
    // entry asks for its sub-entries.
    connect(this, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        auto* sectioned = qobject_cast<SectionedListModel*>(model());
        if (sectioned == nullptr) {
            return;
        }
        if (SectionedListModel::isHeader(index)) {
            sectioned->makeEntries(index.row());
        } else {
            sectioned->makeSubEntries(SectionedListModel::sectionOf(index), index.row());
        }
    });
    connect(this, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        // Reopening a header that was closed keeps sections acting as plain headings.
        if (m_sectionsOpen && SectionedListModel::isHeader(index)) {
            expand(index);
        }
    });
}

void SectionedList::setModel(QAbstractItemModel* model) {
    QTreeView::setModel(model);
    if (auto* sectioned = qobject_cast<SectionedListModel*>(model);
        sectioned != nullptr && m_sectionsOpen) {
        sectioned->keepSectionsOpen();
    }
    if (model != nullptr) {
        // After the view's own reset, which closes every row; the model has made the rows.
        connect(model, &QAbstractItemModel::modelReset, this, [this] {
            if (m_sectionsOpen) {
                expandSections();
            }
        });
    }
}

void SectionedList::keepSectionsOpen() {
    m_sectionsOpen = true;
    if (auto* sectioned = qobject_cast<SectionedListModel*>(model())) {
        sectioned->keepSectionsOpen();
    }
    expandSections();
}

void SectionedList::expandSections() {
    // Only top-level rows are expanded; an absent or empty model expands nothing.
    const int sections = model() != nullptr ? model()->rowCount() : 0;
    for (int section = 0; section < sections; ++section) {
        expand(model()->index(section, 0));
    }
}

} // namespace dorvale
