/*
 * Paints each row of the deletion plan list by itself, with no child widgets. paint reads the
 * row's kind from the model and picks one of three painters: the loading line, a group header with
 * its risk badge and detail, or an item with its icon, three stacked text lines and its size at
 * the right. Each item line is drawn in a rectangle one line tall, and the next line starts below
 * the rectangle the last call returns. sizeHint ignores the index, so every row is itemHeight()
 * tall, and that height depends only on the typography's fonts.
 */
#include "shell/sheets/DeletionPlanDelegate.hpp"

#include "shell/sheets/DeletionPlanModel.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/RiskBadge.hpp"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

namespace dorvale {

namespace {

constexpr int horizontalPadding = Theme::Space::medium;
constexpr int verticalPadding = Theme::Space::snug;
constexpr int iconSize = 20;
constexpr int spacing = Theme::Space::medium;
constexpr int lineSpacing = Theme::Space::hairline;
constexpr int badgeGap = Theme::Space::small;
constexpr qreal focusOpacity = 0.6;

// Line spacing, not plain height, so stacked lines keep their leading.
int lineHeight(TextStyle style) {
    return QFontMetrics(Typography::font(style)).lineSpacing();
}

// One line of text in `style`, cut with "…" where it does not fit; returns the line's
// rectangle so the next can go below it.
QRect drawLine(QPainter& painter, QRect area, TextStyle style, const QColor& color,
               const QString& text, Qt::TextElideMode elide) {
    const QFont font = Typography::font(style);
    const QFontMetrics metrics(font);
    // Only the height is cut to one line; the caller's width and left edge stay, so the text sits
    // at the top of the area it was given.
    area.setHeight(metrics.lineSpacing());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(text, elide, area.width()));
    return area;
}

// One line of secondary text in the view's font, cut with "…" where it does not fit.
void drawSecondary(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
                   const QString& text) {
    painter.setFont(option.font);
    painter.setPen(Theme::foreground(option, Tone::Secondary));
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     option.fontMetrics.elidedText(text, Qt::ElideRight, area.width()));
}

void paintHeader(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QRect area = option.rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0);
    // The badge is painted over the whole padded area, and the detail text starts after the
    // badge's width plus badgeGap.
    const auto risk = riskFromRaw(index.data(DeletionPlanModel::RiskRole).toInt());
    const int badgeWidth = RiskBadge::sizeFor(*risk, BadgeForm::Full).width();
    QStyleOptionViewItem badge(option);
    badge.rect = area;
    RiskBadge::paint(painter, badge, *risk, BadgeForm::Full);
    drawSecondary(painter, option, area.adjusted(badgeWidth + badgeGap, 0, 0, 0),
                  index.data(DeletionPlanModel::DetailRole).toString());
}

// The size at the right of the row; returns its width.
int paintSize(QPainter& painter, const QStyleOptionViewItem& option, const QRect& area,
              const QModelIndex& index) {
    const QFont font = Typography::font(TextStyle::Body, Digits::Tabular);
    const QString text = index.data(DeletionPlanModel::DetailRole).toString();
    const bool isProtected =
        index.data(DeletionPlanModel::RiskRole).toInt() == rawValue(Risk::Protected);
    painter.setFont(font);
    painter.setPen(Theme::foreground(option, isProtected ? Tone::Secondary : Tone::Primary));
    // The size is drawn right-aligned in the full item area, and the caller keeps its line
    // rectangles clear of the width returned.
    painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, text);
    return Typography::textWidth(font, text);
}

// The verdict's reason, and at the line's end how the item goes where the row says it (a plan
// that mixes the ways items go, an application its installer removes); the reason gives way
// to it.
QRect drawReasonLine(QPainter& painter, const QStyleOptionViewItem& option, QRect line,
                     const QModelIndex& index) {
    const QString removal = index.data(DeletionPlanModel::RemovalRole).toString();
    QRect reason = line;
    if (!removal.isEmpty()) {
        const QFont font = Typography::font(TextStyle::Caption);
        // The removal text takes its natural width but at most half the line. With a 300-pixel
        // line and 200 pixels of text, 150 are used and the text is elided.
        const int width = std::min(Typography::textWidth(font, removal), line.width() / 2);
        // QRect's right() is inclusive, so right() - width + 1 makes the rectangle end exactly at
        // the line's right edge.
        const QRect area(line.right() - width + 1, line.top(), width,
                         QFontMetrics(font).lineSpacing());
        drawLine(painter, area, TextStyle::Caption, Theme::foreground(option, Tone::Tertiary),
                 removal, Qt::ElideRight);
        // The reason ends spacing pixels before the removal text, and gets the whole line when
        // there is none.
        reason.setRight(area.left() - spacing);
    }
    drawLine(painter, reason, TextStyle::Caption, Theme::foreground(option, Tone::Secondary),
             index.data(DeletionPlanModel::ReasonRole).toString(), Qt::ElideRight);
    // The full line rectangle is returned at caption height, whatever the reason was cut to, so
    // the path below lines up with the name's left edge.
    line.setHeight(QFontMetrics(Typography::font(TextStyle::Caption)).lineSpacing());
    return line;
}

void paintItem(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    const QRect area = option.rect.adjusted(horizontalPadding, verticalPadding, -horizontalPadding,
                                            -verticalPadding);
    // The icon is centred vertically in the padded area; the +1 moves it one pixel down from that
    // centre.
    const QRect icon(area.left(), area.center().y() - iconSize / 2 + 1, iconSize, iconSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(&painter, icon);
    // The sizes take one column's width, so what stands beside them lines up from row to row.
    const int sizeWidth =
        std::max(paintSize(painter, option, area, index),
                 Typography::textWidth(Typography::font(TextStyle::Body, Digits::Tabular),
                                       QStringLiteral("000.00 MB")));
    // The text lines start after the icon and spacing, and end before the size column and spacing.
    QRect line = area.adjusted(iconSize + spacing, 0, -(sizeWidth + spacing), 0);
    line = drawLine(painter, line, TextStyle::Body, Theme::foreground(option, Tone::Primary),
                    index.data().toString(), Qt::ElideRight);
    // bottom() is top + height - 1, so the next line starts at bottom() + 1 plus the gap.
    line.moveTop(line.bottom() + 1 + lineSpacing);
    line = drawReasonLine(painter, option, line, index);
    line.moveTop(line.bottom() + 1 + lineSpacing);
    drawLine(painter, line, TextStyle::Caption2, Theme::foreground(option, Tone::Tertiary),
             index.data(DeletionPlanModel::PathRole).toString(), Qt::ElideMiddle);
}

void paintLoading(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    drawSecondary(painter, option,
                  option.rect.adjusted(horizontalPadding, 0, -horizontalPadding, 0),
                  index.data().toString());
}

void paintFocus(QPainter& painter, const QStyleOptionViewItem& option) {
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    // A frame is drawn only when the row has focus and the view itself has keyboard focus, so a
    // view that lost focus shows none.
    if (!(option.state & QStyle::State_HasFocus) || view == nullptr || !view->hasFocus()) {
        return;
    }
    // Opacity goes back to 1 so the frame is not dimmed with a review or protected row.
    painter.setOpacity(1);
    painter.setPen(QPen(Theme::withOpacity(Theme::accent(), focusOpacity), 1));
    painter.setBrush(Qt::NoBrush);
    // The half-pixel inset puts the 1-pixel pen on whole pixels inside the row.
    painter.drawRect(QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5));
}

} // namespace

void DeletionPlanDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // The opacity is set before any branch, so text, icon and badge are all dimmed together. save
    // and restore keep it from reaching the next row.
    painter->setOpacity(index.data(DeletionPlanModel::OpacityRole).toReal());
    if (index.data(DeletionPlanModel::IsLoadingRole).toBool()) {
        paintLoading(*painter, option, index);
    } else if (index.data(DeletionPlanModel::IsHeaderRole).toBool()) {
        paintHeader(*painter, option, index);
    } else {
        paintItem(*painter, option, index);
    }
    paintFocus(*painter, option);
    painter->restore();
}

QSize DeletionPlanDelegate::sizeHint(const QStyleOptionViewItem& option,
                                     const QModelIndex& /*index*/) const {
    // The index is ignored: header and loading rows get the item height too, which the view's
    // uniform row heights rely on.
    return {option.rect.width(), itemHeight()};
}

int DeletionPlanDelegate::itemHeight() {
    // Three lines of text with two gaps between them. The result is the larger of that and the
    // icon, plus padding above and below.
    const int text = lineHeight(TextStyle::Body) + lineHeight(TextStyle::Caption) +
                     lineHeight(TextStyle::Caption2) + 2 * lineSpacing;
    return std::max(text, iconSize) + 2 * verticalPadding;
}

} // namespace dorvale
