/*
 * Lays items out in rows that wrap, with each row centred. `arrange` serves two uses:
 * `heightForWidth` runs it without placing anything to measure the height, and `setGeometry` runs
 * it to place the items. The layout owns its items and deletes them in its destructor. `sizeHint`
 * is the size of a single row, and `minimumSize` is the largest minimum of any item.
 */
#include "widgets/FlowLayout.hpp"

#include <QWidget>

#include <algorithm>
#include <vector>

namespace dorvale {

FlowLayout::FlowLayout(int spacing, QWidget* parent)
    : QLayout(parent) {
    setSpacing(spacing);
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout() {
    // `takeAt` returns null once the list is empty, which ends the loop.
    while (QLayoutItem* item = takeAt(0)) {
        delete item;
    }
}

void FlowLayout::addItem(QLayoutItem* item) {
    m_items.append(item);
}

int FlowLayout::count() const {
    return static_cast<int>(m_items.size());
}

QLayoutItem* FlowLayout::itemAt(int index) const {
    // `value` returns null for an index out of range, which is what `QLayout` expects.
    return m_items.value(index);
}

QLayoutItem* FlowLayout::takeAt(int index) {
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

Qt::Orientations FlowLayout::expandingDirections() const {
    return {};
}

bool FlowLayout::hasHeightForWidth() const {
    return true;
}

int FlowLayout::heightForWidth(int width) const {
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::sizeHint() const {
    const QMargins margins = contentsMargins();
    int width = 0;
    int height = 0;
    for (const QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        // For one row: the widths of the shown items plus spacing between them, and the height of
        // the tallest.
        width += (width > 0 ? spacing() : 0) + item->sizeHint().width();
        height = std::max(height, item->sizeHint().height());
    }
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

QSize FlowLayout::minimumSize() const {
    QSize least;
    for (const QLayoutItem* item : m_items) {
        // Each item may end up alone on a row, so the largest minimum in each direction is needed.
        least = least.expandedTo(item->minimumSize());
    }
    const QMargins margins = contentsMargins();
    return least + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

void FlowLayout::setGeometry(const QRect& rect) {
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect& rect, bool place) const {
    const QRect area = rect.marginsRemoved(contentsMargins());
    // A negative width counts as 0.
    const int room = std::max(area.width(), 0);
    struct Placed {
        QLayoutItem* item;
        QSize size;
    };
    std::vector<Placed> line;
    int lineWidth = 0;
    int top = area.top();
    const auto endLine = [&] {
        int lineHeight = 0;
        for (const Placed& placed : line) {
            lineHeight = std::max(lineHeight, placed.size.height());
        }
        if (place) {
            // The leftover room is split evenly: with room of 300 and a row 240 wide, the row
            // starts 30 in.
            int x = area.left() + (room - lineWidth) / 2;
            for (const Placed& placed : line) {
                placed.item->setGeometry(
                    QRect(QPoint(x, top + (lineHeight - placed.size.height()) / 2), placed.size));
                x += placed.size.width() + spacing();
            }
        }
        top += lineHeight + spacing();
        line.clear();
        lineWidth = 0;
    };
    for (QLayoutItem* item : m_items) {
        if (item->isEmpty()) {
            continue;
        }
        // An item wider than the room is narrowed to fit, so it can sit alone on a row.
        const QSize size(std::min(item->sizeHint().width(), room), item->sizeHint().height());
        // The row wraps when the next item and its spacing would overflow; a row's first item is
        // always accepted.
        if (!line.empty() && lineWidth + spacing() + size.width() > room) {
            endLine();
        }
        lineWidth += (line.empty() ? 0 : spacing()) + size.width();
        line.push_back({item, size});
    }
    if (!line.empty()) {
        endLine();
    }
    // `top` has run one spacing past the last row. Example: rows 20 and 30 tall with spacing 6 end
    // at 62, so 56 is used.
    const int used = top > area.top() ? top - spacing() - area.top() : 0;
    return used + contentsMargins().top() + contentsMargins().bottom();
}

} // namespace dorvale
