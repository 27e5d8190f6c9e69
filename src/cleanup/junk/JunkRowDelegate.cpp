/*
 * Paints and sizes the junk list's rows: group headers with symbol and headline, two-line rule
 * rows, one-line item rows and indented more rows. Each row places its fixed-width figures at the
 * right first and elides its text into the room left, through drawElided, which answers the width
 * it used so the next piece can follow. checkRect decides where the check box sits for each kind
 * of row. A left-button release on a rule row that the base class did not consume is reported as
 * ruleClicked.
 */
#include "cleanup/junk/JunkRowDelegate.hpp"

#include "cleanup/junk/JunkModel.hpp"
#include "model/Risk.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/RiskBadge.hpp"

#include <QMouseEvent>
#include <QPainter>
#include <QTreeView>

#include <algorithm>

namespace dorvale {

namespace {

constexpr int gap = 10;
constexpr int ruleMargin = 4;
constexpr int lineSpacing = 2;
constexpr int arrowSize = 12;
constexpr int headerIconSize = 18;
// Fixed heights for headers and for item or more rows; a rule's height comes from its fonts in
// ruleHeight.
constexpr int groupHeaderHeight = 38;
constexpr int itemHeight = 26;
constexpr int ruleSizeWidth = 90;
constexpr int itemSizeWidth = 80;
constexpr int itemIconSize = 16;
// Items sit under their rule's title, past its arrow and check box.
constexpr int itemIndent = arrowSize + Theme::Space::snug + CheckableRowDelegate::checkSize + gap;

QFont titleFont() {
    return Typography::font(TextStyle::Body, FontWeight::Medium);
}
QFont captionFont() {
    return Typography::font(TextStyle::Caption);
}
QFont removalFont() {
    return Typography::font(TextStyle::Caption2);
}
QFont totalFont() {
    return Typography::font(TextStyle::Body, FontWeight::Semibold, Digits::Tabular);
}

// The first line is as tall as the taller of the title and the full badge, then comes the caption
// line, with margins above and below and 4 more. E.g. title 17, badge 18, caption 14 gives 8 + 18
// + 2 + 14 + 4 = 46.
int ruleHeight() {
    const int first = std::max(QFontMetrics(titleFont()).height(),
                               RiskBadge::sizeFor(Risk::Protected, BadgeForm::Full).height());
    return 2 * ruleMargin + first + lineSpacing + QFontMetrics(captionFont()).height() + 2 * 2;
}

// Centred on the row's middle, one pixel low: side 12 on a row centred at y 20 starts at y 15.
QRect centredSquare(int left, const QRect& row, int side) {
    return {left, row.center().y() - side / 2 + 1, side, side};
}

// Draws `text` elided to `rect` and answers the width it took.
int drawElided(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
               const QColor& color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
    // No room means nothing drawn and 0 answered, so callers do not advance.
    if (rect.width() <= 0) {
        return 0;
    }
    const QFontMetrics metrics(font);
    const QString shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, alignment, shown);
    // Clamped so a caller never places the next piece past this rectangle.
    return std::min(metrics.horizontalAdvance(shown), rect.width());
}

// The rule's title, its badge and its removal on the first line.
void paintRuleTitle(QPainter& painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QRect& line) {
    const auto risk = static_cast<Risk>(index.data(RiskRole).toInt());
    const QSize badge = RiskBadge::sizeFor(risk, BadgeForm::Full);
    const QString removal = index.data(JunkModel::RemovalRole).toString();
    const int removalWidth = Typography::textWidth(removalFont(), removal);
    const int titleRoom = std::max(0, line.width() - 2 * gap - badge.width() - removalWidth);
    // The adjusted right edge makes the rectangle titleRoom wide.
    const int title =
        drawElided(painter, line.adjusted(0, 0, titleRoom - line.width(), 0),
                   index.data().toString(), titleFont(), Theme::foreground(option, Tone::Primary));
    QStyleOptionViewItem badgeOption = option;
    // The badge follows the title's drawn width, not its room, and is cut to what remains; with no
    // width left it is skipped.
    badgeOption.rect =
        QRect(line.left() + title + gap, line.top(),
              std::min(badge.width(), std::max(0, line.width() - title - gap)), line.height());
    if (badgeOption.rect.width() > 0) {
        RiskBadge::paint(painter, badgeOption, risk, BadgeForm::Full);
    }
    // right() is left + width - 1, hence the + 1; with a skipped badge the removal starts two gaps
    // after the title.
    const int removalLeft = badgeOption.rect.right() + 1 + gap;
    drawElided(painter,
               QRect(removalLeft, line.top(), line.right() + 1 - removalLeft, line.height()),
               removal, removalFont(), Theme::foreground(option, Tone::Tertiary));
}

} // namespace

// Rows without the checkable flag, such as headers, get an empty rectangle. A rule's box sits
// after its arrow; an item's sits at itemIndent, where a rule's title starts, so items line up
// under titles.
QRect JunkRowDelegate::checkRect(const QRect& rect, const QModelIndex& index) const {
    if (!(index.flags() & Qt::ItemIsUserCheckable)) {
        return {};
    }
    const QRect area = contentArea(rect);
    return checkAt(area.left() +
                       (JunkModel::isRule(index) ? arrowSize + Theme::Space::snug : itemIndent),
                   area);
}

void JunkRowDelegate::paintHeader(QPainter& painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // Headers drop by the small space, and the icon is centred in what remains.
    const QRect area = contentArea(option.rect).adjusted(0, Theme::Space::small, 0, 0);
    const QRect icon = centredSquare(area.left(), area, headerIconSize);
    painter.drawPixmap(icon.topLeft(),
                       Symbols::pixmap(index.data(JunkModel::SymbolRole).toString(), headerIconSize,
                                       Theme::accent(), painter.device()->devicePixelRatioF()));
    drawElided(painter, area.adjusted(headerIconSize + Theme::Space::snug, 0, 0, 0),
               index.data().toString(), Typography::font(TextStyle::Headline),
               Theme::foreground(option, Tone::Primary));
}

void JunkRowDelegate::paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (JunkModel::isRule(index)) {
        paintRule(painter, option, index);
    } else {
        paintItem(painter, option, index);
    }
}

void JunkRowDelegate::paintRule(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QRect area = contentArea(option.rect).adjusted(0, ruleMargin, 0, -ruleMargin);
    const auto* view = qobject_cast<const QTreeView*>(option.widget);
    // Outside a QTreeView every rule draws closed.
    const bool open = view != nullptr && view->isExpanded(index);
    const QColor secondary = Theme::foreground(option, Tone::Secondary);
    // An open rule's arrow points down: the closed one turned a quarter.
    const QRect arrow = centredSquare(area.left(), area, arrowSize);
    painter.save();
    // Rotating about the arrow's centre: the origin moves there and the pixmap is drawn centred on
    // it, and save and restore undo the transform.
    painter.translate(QRectF(arrow).center());
    painter.rotate(open ? 90 : 0);
    painter.drawPixmap(QPointF(-arrowSize / 2.0, -arrowSize / 2.0),
                       Symbols::pixmap(QStringLiteral("chevron.right"), arrowSize, secondary,
                                       painter.device()->devicePixelRatioF()));
    painter.restore();
    paintCheck(painter, option, index);

    // The figures at the right first; the text takes what is left.
    const QRect size(area.right() - ruleSizeWidth + 1, area.top(), ruleSizeWidth, area.height());
    drawElided(painter, size, index.data(JunkModel::SizeTextRole).toString(), totalFont(),
               Theme::foreground(option, Tone::Primary), Qt::AlignRight | Qt::AlignVCenter);
    const QString count = index.data(JunkModel::CountTextRole).toString();
    const int countWidth = Typography::textWidth(captionFont(), count);
    // The count sits a gap left of the size column, at its full width.
    const QRect countRect(size.left() - gap - countWidth, area.top(), countWidth, area.height());
    drawElided(painter, countRect, count, captionFont(), secondary);

    // The text starts a gap after the check box and stops a gap before the count.
    const int left = checkRect(option.rect, index).right() + 1 + gap;
    const int right = countRect.left() - gap;
    // The first line takes the height left above the explanation's caption line and its spacing.
    const int firstHeight = area.height() - lineSpacing - QFontMetrics(captionFont()).height();
    const QRect first(left, area.top(), std::max(0, right - left), firstHeight);
    paintRuleTitle(painter, option, index, first);
    const QRect second(left, first.bottom() + 1 + lineSpacing, first.width(),
                       QFontMetrics(captionFont()).height());
    drawElided(painter, second, index.data(JunkModel::ExplanationRole).toString(), captionFont(),
               secondary);
}

void JunkRowDelegate::paintItem(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    const QRect area = contentArea(option.rect);
    paintCheck(painter, option, index);
    const QRect check = checkRect(option.rect, index);
    const QRect icon = centredSquare(check.right() + 1 + Theme::Space::small, area, itemIconSize);
    index.data(Qt::DecorationRole).value<QIcon>().paint(&painter, icon);

    const QRect size(area.right() - itemSizeWidth + 1, area.top(), itemSizeWidth, area.height());
    drawElided(painter, size, index.data(JunkModel::SizeTextRole).toString(),
               Typography::monospacedDigits(option.font), Theme::foreground(option, Tone::Primary),
               Qt::AlignRight | Qt::AlignVCenter);
    // Width runs right to left: size, then the date if there is one, then the name takes the rest.
    // With no date, the name stops one gap before the size column.
    int right = size.left() - gap;
    const QString date = index.data(JunkModel::DateTextRole).toString();
    if (!date.isEmpty()) {
        const int width = Typography::textWidth(captionFont(), date);
        right -= width;
        drawElided(painter, QRect(right, area.top(), width, area.height()), date, captionFont(),
                   Theme::foreground(option, Tone::Secondary));
        right -= gap;
    }
    const int left = icon.right() + 1 + Theme::Space::small;
    // On a narrow row this width can be zero or less, and drawElided then draws nothing.
    drawElided(painter, QRect(left, area.top(), right - left, area.height()),
               index.data().toString(), option.font, Theme::foreground(option, Tone::Primary));
}

void JunkRowDelegate::paintMore(QPainter& painter, const QStyleOptionViewItem& option,
                                const QModelIndex& index) const {
    // Indented like items, so the count of the others sits under them.
    const QRect area = contentArea(option.rect).adjusted(itemIndent, 0, 0, 0);
    drawElided(painter, area, index.data().toString(), captionFont(),
               Theme::foreground(option, Tone::Secondary));
}

int JunkRowDelegate::entryHeight(const QStyleOptionViewItem&, const QModelIndex& index) const {
    // Rule rows are tall; item rows and any more row use itemHeight.
    return JunkModel::isRule(index) && !isMoreRow(index) ? ruleHeight() : itemHeight;
}

int JunkRowDelegate::sectionHeaderHeight(const QStyleOptionViewItem&) const {
    return groupHeaderHeight;
}

bool JunkRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                  const QStyleOptionViewItem& option, const QModelIndex& index) {
    // The base class sees the event first; if it used it, nothing more happens.
    if (CheckableRowDelegate::editorEvent(event, model, option, index)) {
        return true;
    }
    // A left release inside a checkable rule's row reports ruleClicked; false is still answered,
    // so the view goes on handling the event.
    if (event->type() == QEvent::MouseButtonRelease && JunkModel::isRule(index) &&
        (index.flags() & Qt::ItemIsUserCheckable)) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton &&
            option.rect.contains(mouse->position().toPoint())) {
            emit ruleClicked(index);
        }
    }
    return false;
}

} // namespace dorvale
