/*
 * Paints a login item's row and turns clicks on its buttons into signals. geometryOf lays the row
 * out from the right: the protected badge or the Remove button at the far edge, the reveal button
 * before it, the icon at the left and the texts in between. Painting and hit testing both call it
 * with the row's rect and font, so what is drawn and what answers a click line up. paintEntry
 * draws the icon, paintTexts the title line with its badges, the label and the program, and
 * paintTrailing the reveal symbol and either the badge or a styled push button. m_removing
 * disables Remove both when painting and when clicked.
 */
#include "cleanup/loginitems/LoginItemRowDelegate.hpp"

#include "cleanup/loginitems/LoginItemsModel.hpp"
#include "style/FileIcon.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/RiskBadge.hpp"

#include <QApplication>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QStyleOptionButton>

namespace dorvale {

namespace {

// Pixel sizes; revealSize is the reveal button's click area and revealSymbol the smaller glyph
// centred in it.
constexpr int iconSize = 28;
constexpr int gearSize = 22;
constexpr int revealSize = 24;
constexpr int revealSymbol = 17;
constexpr int buttonHeight = 24;
constexpr int lineGap = 3;
// Between the icon and the texts.
constexpr int textGap = Theme::Space::large;
constexpr qreal tagFillOpacity = 0.15;

// A text style in the list's own font family.
QFont styled(const QFont& base, TextStyle style, FontWeight weight = FontWeight::StyleDefault) {
    QFont font = Typography::font(style, weight);
    // Keeps the typography's size and weight but takes the list's font family.
    font.setFamilies(base.families());
    return font;
}

const QStyle& styleOf(const QStyleOptionViewItem& option) {
    // Falls back to the application's style when the option carries no widget.
    return option.widget != nullptr ? *option.widget->style() : *QApplication::style();
}

// A word in a tint on a capsule of the same tint, faintly, from `left`; answers its right edge.
int paintTag(QPainter& painter, const QString& text, const QColor& tint, int left,
             const QRect& line) {
    const QFont font = styled(painter.font(), TextStyle::Caption2, FontWeight::Bold);
    const QFontMetrics metrics(font);
    // The capsule is two pixels taller than the font and centred on the line; for a font height of
    // 12 it is 14 high and starts 7 above the line's centre. Its width is the text's advance plus
    // snug padding on each side.
    const QRect tag(left, line.center().y() - (metrics.height() + 2) / 2,
                    metrics.horizontalAdvance(text) + 2 * Theme::Space::snug, metrics.height() + 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::withOpacity(tint, tagFillOpacity));
    // A corner radius of half the height gives round ends.
    painter.drawRoundedRect(QRectF(tag), tag.height() / 2.0, tag.height() / 2.0);
    painter.setFont(font);
    painter.setPen(tint);
    painter.drawText(tag, Qt::AlignCenter, text);
    // right() is the last pixel column, so callers add 1 to continue past the tag.
    return tag.right();
}

} // namespace

QString LoginItemRowDelegate::removeTitle(const LaunchItem& item) {
    return item.needsAdministrator() ? tr("Remove…") : tr("Remove");
}

LoginItemRowDelegate::Geometry
LoginItemRowDelegate::geometryOf(const QRect& rect, const QFont& font, const LaunchItem& item) {
    const QRect area = contentArea(rect);
    const int middle = area.center().y();
    Geometry geometry;
    geometry.icon = QRect(area.left(), middle - iconSize / 2, iconSize, iconSize);
    int right = area.right();
    if (LoginItemsModel::isProtected(item)) {
        const QSize badge = RiskBadge::sizeFor(Risk::Protected, BadgeForm::Full);
        // QRect::right() is left + width − 1, hence the + 1: with right 399 and a badge 80 wide,
        // left is 320 and the badge's last column is 399.
        geometry.badge = QRect(right - badge.width() + 1, middle - badge.height() / 2,
                               badge.width(), badge.height());
        right = geometry.badge.left() - Theme::Space::small;
    } else {
        // The button is as wide as its title plus medium padding on each side; its height is fixed
        // at buttonHeight.
        const int width =
            QFontMetrics(font).horizontalAdvance(removeTitle(item)) + 2 * Theme::Space::medium;
        geometry.remove = QRect(right - width + 1, middle - buttonHeight / 2, width, buttonHeight);
        right = geometry.remove.left() - Theme::Space::small;
    }
    // The reveal button sits a small gap left of whichever trailing part was placed.
    geometry.reveal =
        QRect(right - revealSize + 1, middle - revealSize / 2, revealSize, revealSize);
    const int textLeft = geometry.icon.right() + 1 + textGap;
    // The text runs from textGap past the icon to a medium gap before the reveal button; in a very
    // narrow row the width is clamped to 0 instead of going negative.
    geometry.text =
        QRect(textLeft, area.top(),
              std::max(0, geometry.reveal.left() - Theme::Space::medium - textLeft), area.height());
    return geometry;
}

// Every row has the same height, matching the SizeHintRole the model reports.
int LoginItemRowDelegate::entryHeight(const QStyleOptionViewItem&, const QModelIndex&) const {
    return LoginItemsModel::rowHeight;
}

void LoginItemRowDelegate::paintEntry(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    const LaunchItem* item = LoginItemsModel::itemAt(index);
    if (item == nullptr) {
        return;
    }
    const Geometry geometry = geometryOf(option.rect, option.font, *item);
    // The owner application's icon when there is one; otherwise a gear symbol centred in the
    // icon's square, drawn at the device's pixel ratio so it stays sharp.
    if (item->ownerPath) {
        FileIcon::icon(*item->ownerPath).paint(&painter, geometry.icon);
    } else {
        const QRect gear(geometry.icon.center() - QPoint(gearSize / 2, gearSize / 2),
                         QSize(gearSize, gearSize));
        painter.drawPixmap(gear, Symbols::pixmap(u"gearshape.fill", gearSize,
                                                 Theme::foreground(option, Tone::Secondary),
                                                 painter.device()->devicePixelRatioF()));
    }
    paintTexts(painter, option, geometry.text, *item);
    paintTrailing(painter, option, geometry, *item);
}

// The title with its badges, the label, and the program when the item names one.
void LoginItemRowDelegate::paintTexts(QPainter& painter, const QStyleOptionViewItem& option,
                                      const QRect& area, const LaunchItem& item) const {
    const QFont title = styled(option.font, TextStyle::Body, FontWeight::Medium);
    const QFont label = styled(option.font, TextStyle::Caption);
    const QFont program = styled(option.font, TextStyle::Caption2);
    const int titleHeight = QFontMetrics(title).height();
    const int labelHeight = QFontMetrics(label).height();
    const int programHeight = item.program ? QFontMetrics(program).height() + lineGap : 0;
    // Centres the block of two or three lines; programHeight already includes its gap and is 0
    // without a program. With title 17, label 14 and gap 3, the block is 34 high and starts 17
    // above the centre.
    int top = area.center().y() - (titleHeight + lineGap + labelHeight + programHeight) / 2;

    const QStringList badges = LoginItemsModel::badges(item);
    const QFont note = styled(option.font, TextStyle::Caption2);
    const QFont tag = styled(option.font, TextStyle::Caption2, FontWeight::Bold);
    // Only an orphan's first badge, "App removed", stands on a capsule.
    const auto isTag = [&item, &badges](const QString& badge) {
        // Compares addresses, so only the first element counts as a tag even if a later badge had
        // the same text; badges() puts "App removed" first for an orphan.
        return item.isOrphan && &badge == &badges.front();
    };
    // Width kept free for the badges so the title elides before them: each adds a snug gap plus
    // its text, and a tag also its two paddings and one pixel.
    int badgeWidth = 0;
    for (const QString& badge : badges) {
        badgeWidth +=
            Theme::Space::snug +
            (isTag(badge) ? QFontMetrics(tag).horizontalAdvance(badge) + 2 * Theme::Space::snug + 1
                          : QFontMetrics(note).horizontalAdvance(badge));
    }
    const QRect titleLine(area.left(), top, area.width(), titleHeight);
    const QString titleText = QFontMetrics(title).elidedText(
        LoginItemsModel::title(item), Qt::ElideRight, std::max(0, area.width() - badgeWidth));
    painter.setFont(title);
    painter.setPen(Theme::foreground(option, Tone::Primary));
    painter.drawText(titleLine, Qt::AlignLeft | Qt::AlignVCenter, titleText);
    // Badges start right after the elided title's real width, not at the end of the area.
    int left = titleLine.left() + QFontMetrics(title).horizontalAdvance(titleText);
    painter.save();
    // Clipped to the title line, so badges that do not fit are cut off at the text area's edge.
    painter.setClipRect(titleLine);
    for (const QString& badge : badges) {
        left += Theme::Space::snug;
        if (isTag(badge)) {
            // Adding 1 steps past the tag's last pixel column.
            left = paintTag(painter, badge, Theme::caution(), left, titleLine) + 1;
            continue;
        }
        painter.setFont(note);
        painter.setPen(Theme::foreground(option, Tone::Secondary));
        painter.drawText(QRect(left, titleLine.top(), titleLine.right() - left + 1, titleHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, badge);
        left += QFontMetrics(note).horizontalAdvance(badge);
    }
    // Restores the painter's clip, font and pen from before the badges.
    painter.restore();
    top += titleHeight + lineGap;
    painter.setFont(label);
    painter.setPen(Theme::foreground(option, Tone::Secondary));
    painter.drawText(QRect(area.left(), top, area.width(), labelHeight),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetrics(label).elidedText(QString::fromStdString(item.label),
                                                    Qt::ElideRight, area.width()));
    if (item.program) {
        top += labelHeight + lineGap;
        painter.setFont(program);
        painter.setPen(Theme::foreground(option, Tone::Tertiary));
        // decodeName turns the stored path bytes into text; eliding in the middle keeps both its
        // start and the file name visible.
        const QString path = QFile::decodeName(QByteArray::fromStdString(*item.program));
        // programHeight − lineGap is the program font's own height.
        painter.drawText(QRect(area.left(), top, area.width(), programHeight - lineGap),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetrics(program).elidedText(path, Qt::ElideMiddle, area.width()));
    }
}

void LoginItemRowDelegate::paintTrailing(QPainter& painter, const QStyleOptionViewItem& option,
                                         const Geometry& geometry, const LaunchItem& item) const {
    const QRect symbol(geometry.reveal.center() - QPoint(revealSymbol / 2, revealSymbol / 2),
                       QSize(revealSymbol, revealSymbol));
    painter.drawPixmap(symbol, Symbols::pixmap(u"magnifyingglass", revealSymbol,
                                               Theme::foreground(option, Tone::Primary),
                                               painter.device()->devicePixelRatioF()));
    // An empty remove rect marks a protected item, for which geometryOf placed only the badge.
    if (geometry.remove.isEmpty()) {
        QStyleOptionViewItem badge(option);
        badge.rect = geometry.badge;
        RiskBadge::paint(painter, badge, Risk::Protected, BadgeForm::Full);
        return;
    }
    QStyleOptionButton button;
    button.rect = geometry.remove;
    button.text = removeTitle(item);
    // Enabled only while no removal runs, so the style draws the button dimmed during one.
    button.state = QStyle::State_Raised;
    if (!m_removing) {
        button.state |= QStyle::State_Enabled;
    }
    button.palette = option.palette;
    // The option's font metrics and font let the style measure and draw the title in the list's
    // font, as geometryOf measured it.
    button.fontMetrics = option.fontMetrics;
    painter.setFont(option.font);
    styleOf(option).drawControl(QStyle::CE_PushButton, &button, &painter, option.widget);
}

// A click on a button runs it; a press there selects nothing.
bool LoginItemRowDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                       const QStyleOptionViewItem& option,
                                       const QModelIndex& index) {
    const LaunchItem* item = LoginItemsModel::itemAt(index);
    const QEvent::Type type = event->type();
    // Events other than mouse presses, releases and double clicks, and rows without an item, go to
    // the base delegate.
    if (item == nullptr ||
        (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
         type != QEvent::MouseButtonDblClick)) {
        return SectionedRowDelegate::editorEvent(event, model, option, index);
    }
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const Geometry geometry = geometryOf(option.rect, option.font, *item);
    const QPoint at = mouse->position().toPoint();
    const bool onReveal = geometry.reveal.contains(at);
    const bool onRemove = geometry.remove.contains(at);
    // Returning false leaves a click elsewhere in the row to the view, which selects the row as
    // usual.
    if (!onReveal && !onRemove) {
        return false;
    }
    // Only a left-button release fires a signal; presses and double clicks on a button are still
    // consumed so the row is not selected. Remove is ignored during a removal, as its dimmed look
    // shows.
    if (type == QEvent::MouseButtonRelease && mouse->button() == Qt::LeftButton) {
        if (onReveal) {
            emit revealClicked(index);
        } else if (!m_removing) {
            emit removeClicked(index);
        }
    }
    return true;
}

} // namespace dorvale
