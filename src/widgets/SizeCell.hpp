#pragma once

#include <QColor>
#include <QRectF>

#include <cstdint>

class QFont;
class QPainter;
class QStyleOptionViewItem;

namespace dorvale {

/// How a table paints a size: the formatted size with digits of equal width, right-aligned in
/// at least 64 pixels, and beside it a thin bar whose filled part shows `fraction`, the share
/// of the largest size in the list. The filled part is never narrower than 2 pixels, so
/// every row shows a mark.
class SizeCell {
public:
    /// Where the parts of a cell lie within its rectangle.
    struct Geometry {
        QRectF text;
        QRectF track;
        QRectF fill;
    };

    /// `fraction` as the bar draws it: within [0, 1], and 0 when it is not a finite number
    /// (a largest size of 0 gives 0 ÷ 0).
    [[nodiscard]] static double barFraction(double fraction);
    /// The width the size text takes in `font`: at least 64 pixels.
    [[nodiscard]] static qreal textWidth(const QFont& font, std::int64_t size);
    /// The parts of a cell in `rect` whose size text is `textWidth` pixels wide.
    [[nodiscard]] static Geometry layout(const QRectF& rect, qreal textWidth, double fraction);
    /// Paints a cell in the option's rectangle and font, the size and the track in the text
    /// colour of the view (the highlighted text colour on a selected row), the bar in `color`.
    /// It draws no focus: the view's delegate draws the cell's focus once.
    static void paint(QPainter& painter, const QStyleOptionViewItem& option, std::int64_t size,
                      double fraction, const QColor& color);
};

} // namespace dorvale
