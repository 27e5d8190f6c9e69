#include "widgets/PlaceWithin.hpp"

#include <QRect>
#include <QWidget>

#include <algorithm>

namespace dorvale {

namespace {

// Where a span of `length` starting at `start` begins once kept between `first` and `last`;
// a span longer than that keeps to `first`.
int keptBetween(int start, int length, int first, int last) {
    return std::max(first, std::min(start, last + 1 - length));
}

} // namespace

void placeWithin(QWidget& window, const QSize& frame, const QRect& wanted, const QRect& room) {
    window.resize(
        (wanted.size() - frame).boundedTo(room.size() - frame).expandedTo(window.minimumSize()));
    const QSize outer = window.size() + frame;
    // A top-level window's position is its frame's.
    window.move(keptBetween(wanted.x(), outer.width(), room.left(), room.right()),
                keptBetween(wanted.y(), outer.height(), room.top(), room.bottom()));
}

} // namespace dorvale
