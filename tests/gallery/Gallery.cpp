/*
 * Helpers that picture widgets for the gallery tests and check that nothing in them is drawn cut.
 * savePicture first delivers pending layout requests, then grabs the widget, and writes a PNG when
 * DORVALE_GALLERY_DIR is set. clippedWidgets walks every visible descendant and reports the ones
 * drawn cut. savePictureWithNothingCut runs the two in that order. finishAnimations moves
 * single-run animations to their end before a grab. hoverToolTip sends a tool-tip event to a
 * widget's centre and hides tip windows before and after, so each call reads only its own tip.
 */
#include "gallery/Gallery.hpp"

#include <QAbstractAnimation>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QDir>
#include <QHelpEvent>
#include <QPalette>
#include <QPixmap>
#include <QToolTip>
#include <QWidget>
#include <QtTest>

namespace dorvale::test {

namespace {

// Labels a widget for a failure message as its object name, or "unnamed" when it has none, then
// its class name, e.g. "okButton (QPushButton)".
QString describe(const QWidget& widget) {
    const QString name =
        widget.objectName().isEmpty() ? QStringLiteral("unnamed") : widget.objectName();
    return QStringLiteral("%1 (%2)").arg(name,
                                         QString::fromLatin1(widget.metaObject()->className()));
}

// Walks the parent chain up to root, but does not test root itself. Any QAbstractScrollArea on the
// way means the widget is seen by scrolling, so its size is not counted as a cut.
bool insideScrollArea(const QWidget& widget, const QWidget& root) {
    for (const QWidget* parent = widget.parentWidget(); parent != nullptr && parent != &root;
         parent = parent->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(parent) != nullptr) {
            return true;
        }
    }
    return false;
}

// The least size the widget's layout would give it: its own minimum where one is set, else
// its hint, and never more than its maximum (a button held narrower than its title elides it).
QSize leastSize(const QWidget& widget) {
    QSize least = widget.minimumSizeHint();
    if (widget.minimumWidth() > 0) {
        least.setWidth(widget.minimumWidth());
    }
    if (widget.minimumHeight() > 0) {
        least.setHeight(widget.minimumHeight());
    }
    // boundedTo takes the smaller value in each dimension: a hint 120 wide with a maximum width of
    // 80 gives a least width of 80.
    return least.boundedTo(widget.maximumSize());
}

// Returns the first cut found, or an empty string when there is none. It checks in order: smaller
// than the least size, shorter than heightForWidth at the current width, then geometry outside the
// parent's rect. For example, a 60×20 widget whose least size is 80×24 gives "shown 60×20, needs
// 80×24".
QString cutOf(const QWidget& widget) {
    const QSize least = leastSize(widget);
    // A least size with a negative dimension is invalid, and then the size check is skipped rather
    // than reporting the widget.
    if (least.isValid() && (widget.width() < least.width() || widget.height() < least.height())) {
        return QStringLiteral("shown %1×%2, needs %3×%4")
            .arg(widget.width())
            .arg(widget.height())
            .arg(least.width())
            .arg(least.height());
    }
    if (widget.hasHeightForWidth() && widget.height() < widget.heightForWidth(widget.width())) {
        return QStringLiteral("%1 high, needs %2 at its width")
            .arg(widget.height())
            .arg(widget.heightForWidth(widget.width()));
    }
    const QWidget* parent = widget.parentWidget();
    // A window is placed on screen, not inside its parent, so only child widgets are tested
    // against the parent's rect. The child's geometry and the parent's rect use the same
    // coordinates.
    if (!widget.isWindow() && parent != nullptr && !parent->rect().contains(widget.geometry())) {
        return QStringLiteral("reaches past its parent's edge");
    }
    return {};
}

} // namespace

void settleLayouts() {
    // Delivers only queued LayoutRequest events, so layouts size their widgets before the grab or
    // measurement. Other posted events stay queued.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
}

QPixmap savePicture(QWidget& widget, const QString& name) {
    settleLayouts();
    const QPixmap picture = widget.grab();
    if (picture.isNull()) {
        // qFail records the failure; the null pixmap is still returned to the caller.
        QTest::qFail(qPrintable(QStringLiteral("Nothing was drawn for %1").arg(name)), __FILE__,
                     __LINE__);
        return picture;
    }
    const QString folder = qEnvironmentVariable("DORVALE_GALLERY_DIR");
    if (!folder.isEmpty()) {
        // mkpath creates any missing parent folders and does nothing if the folder exists. If this
        // fails, the save below fails and reports the file.
        QDir().mkpath(folder);
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!picture.save(file)) {
            QTest::qFail(qPrintable(QStringLiteral("Could not write %1").arg(file)), __FILE__,
                         __LINE__);
        }
    }
    return picture;
}

void finishAnimations(QWidget& root) {
    for (QAbstractAnimation* animation : root.findChildren<QAbstractAnimation*>()) {
        // Only running animations with a single loop are moved to their end. An infinite animation
        // has no end to reach, and stopped or paused ones are left as they are.
        if (animation->state() == QAbstractAnimation::Running && animation->loopCount() == 1) {
            animation->setCurrentTime(animation->totalDuration());
        }
    }
}

QStringList clippedWidgets(const QWidget& root) {
    settleLayouts();
    QStringList clipped;
    // findChildren searches recursively, so descendants of nested containers are visited too.
    for (const QWidget* widget : root.findChildren<QWidget*>()) {
        // isVisibleTo judges visibility relative to root, so a hidden subtree is skipped even
        // while root itself is not shown.
        if (!widget->isVisibleTo(&root) || widget->isWindow() || insideScrollArea(*widget, root)) {
            continue;
        }
        if (const QString cut = cutOf(*widget); !cut.isEmpty()) {
            clipped.append(QStringLiteral("%1: %2").arg(describe(*widget), cut));
        }
    }
    return clipped;
}

void savePictureWithNothingCut(QWidget& widget, const QString& name) {
    savePicture(widget, name);
    // Comparing the joined list with an empty string makes the failure message name each cut
    // widget.
    QCOMPARE(clippedWidgets(widget).join(QStringLiteral("; ")), QString());
}

// A hidden tool tip stays on screen a moment longer; it is put away at once, so the next
// question sees only what its own hover shows.
void putAwayToolTip() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        // QTipLabel is Qt's internal class for tool-tip windows, so it is matched by class name.
        if (window->inherits("QTipLabel")) {
            window->hide();
        }
    }
}

QString hoverToolTip(QWidget& widget) {
    putAwayToolTip();
    const QPoint centre = widget.rect().center();
    // This is the help event Qt sends after a hover delay, with the centre given in both local and
    // global coordinates. Sending it directly avoids waiting for that delay.
    QHelpEvent event(QEvent::ToolTip, centre, widget.mapToGlobal(centre));
    QApplication::sendEvent(&widget, &event);
    // The text is read only while a tip is visible, so a widget with no tool tip gives an empty
    // string.
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    putAwayToolTip();
    return shown;
}

} // namespace dorvale::test
