/*
 * Draws the folder chart and turns pointer, click and key input into hover changes and requests.
 * The arcs are laid out only when first asked for and then kept in `m_arcs`. Each hover state is
 * painted once into `m_current`. When the hover changes, `setHovered` moves that picture to
 * `m_previous` and crossfades from it. Input is matched to arcs through `hitTest` and `Geometry`,
 * then goes through `setHovered`, which also refreshes the accessible description and emits
 * `hoveredChanged`. `invalidate` throws away the layout and both pictures, while a resize throws
 * away only the pictures.
 */
#include "analysis/explorer/SunburstView.hpp"

#include "app/ByteText.hpp"
#include "platform/Formatters.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/AccessibleRole.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

#include <algorithm>

namespace dorvale {

namespace {

// The crossfade between hover pictures lasts this long; the constructor gives it an OutCubic
// easing.
constexpr int fadeMilliseconds = 150;
// The centre disc has a radius of one ring width, so a width of 2.1 ring widths is a little more
// than its diameter.
constexpr double labelWidthInRings = 2.1;
// A font is never shrunk below 70% of its size; text still too long is elided later by
// `paintCenterLabel`.
constexpr double leastTextScale = 0.7;
constexpr int preferredSide = 420;
constexpr int leastSide = 160;

// `font` made smaller, down to `leastTextScale` of its size, until `text` fits `width`.
QFont fitted(QFont font, const QString& text, qreal width) {
    // Example: text 200 wide in a width of 140 gives a scale of 0.7; in a width of 100 it gives
    // 0.5, which is raised to 0.7.
    const qreal natural = Typography::textWidth(font, text);
    // The `natural > 0` test keeps the division from running on text of no width.
    if (natural > width && natural > 0) {
        const qreal scale = std::max(width / natural, leastTextScale);
        // A font sized in pixels reports a point size of -1, so its pixel size is scaled instead
        // and kept at 1 or more.
        if (font.pointSizeF() > 0) {
            font.setPointSizeF(font.pointSizeF() * scale);
        } else {
            font.setPixelSize(std::max(qRound(font.pixelSize() * scale), 1));
        }
    }
    return font;
}

} // namespace

SunburstView::SunburstView(std::shared_ptr<const ScanResult> scan, const FileNode* root,
                           int maxDepth, std::string dataVolume, QWidget* parent)
    : QWidget(parent)
    , m_scan(std::move(scan))
    , m_root(root)
    , m_maxDepth(maxDepth)
    , m_dataVolume(std::move(dataVolume))
    , m_fade(new QVariantAnimation(this)) {
    setObjectName(QStringLiteral("sunburst"));
    setAccessibleRole(*this, QAccessible::Chart);
    setAccessibleName(tr("Folder map"));
    // Without mouse tracking, move events would come only while a button is held, and hovering
    // would not work.
    setMouseTracking(true);
    // Strong focus lets Tab and a click give the view the keyboard, which the arrow-key stepping
    // needs.
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_fade->setStartValue(0.0);
    m_fade->setEndValue(1.0);
    m_fade->setDuration(fadeMilliseconds);
    m_fade->setEasingCurve(QEasingCurve::OutCubic);
    // Each animation step repaints; `paintEvent` reads the current value as the new picture's
    // opacity.
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    describe();
}

void SunburstView::setRoot(const FileNode* root) {
    m_root = root;
    // Cleared directly rather than through `setHovered`, so no fade starts and no `hoveredChanged`
    // is emitted.
    m_hovered = nullptr;
    invalidate();
}

void SunburstView::relayout() {
    // The hovered node may have been deleted with its arc; the pointer then rests on no arc.
    if (m_hovered != nullptr && m_hovered->deleted()) {
        setHovered(nullptr);
    }
    invalidate();
}

void SunburstView::invalidate() {
    // The next call to `arcs()` lays the arcs out again, and the next paint draws a new picture.
    m_arcs.reset();
    m_current = {};
    m_previous = {};
    m_fade->stop();
    describe();
    update();
}

const std::vector<SunburstView::Arc>& SunburstView::arcs() const {
    if (!m_arcs) {
        // `arcs()` is const but fills the mutable cache; with no root, an empty list is cached.
        m_arcs = m_root != nullptr ? layoutArcs(*m_root, m_maxDepth) : std::vector<Arc>{};
    }
    return *m_arcs;
}

SunburstView::Geometry SunburstView::geometry() const {
    return Geometry::of(QSizeF(size()), m_maxDepth);
}

void SunburstView::handleHover(std::optional<QPointF> point) {
    const Arc* hit = point ? hitTest(arcs(), geometry(), *point) : nullptr;
    const FileNode* node = hit != nullptr ? hit->node : nullptr;
    // Moving within the same arc, or from gap to gap, neither restarts the fade nor emits again.
    if (node != m_hovered) {
        setHovered(node);
    }
}

void SunburstView::handleTap(QPointF point) {
    // The centre is checked first: a click there always asks to go up.
    if (geometry().inCentre(point)) {
        emit upRequested();
        return;
    }
    const Arc* hit = hitTest(arcs(), geometry(), point);
    // Only folders that are not packages open; a click on a file or a package does nothing.
    if (hit != nullptr && hit->node->isDirectory() && !hit->node->isPackage()) {
        emit openRequested(hit->node);
    }
}

void SunburstView::setHovered(const FileNode* node) {
    m_hovered = node;
    // A fade starts only when there is a picture to fade from; emptying `m_current` makes
    // `imageFor` paint the new state.
    if (!m_current.image.isNull()) {
        m_previous = std::move(m_current);
        m_current = {};
        m_fade->stop();
        m_fade->start();
    }
    describe();
    update();
    emit hoveredChanged(node);
}

QStringList SunburstView::centerLabel() const {
    const FileNode* shown = m_hovered != nullptr ? m_hovered : m_root;
    if (shown == nullptr) {
        return {};
    }
    QStringList lines = {centerTitle(*shown, m_dataVolume), byteText(shown->size())};
    if (m_hovered != nullptr) {
        // The hovered node's share of the root's size, as worded by `percentText`.
        lines << QString::fromStdString(percentText(m_hovered->size(), m_root->size()));
    } else if (m_root->parent() != nullptr) {
        lines << tr("Up");
    }
    return lines;
}

QSize SunburstView::sizeHint() const {
    return {preferredSide, preferredSide};
}

QSize SunburstView::minimumSizeHint() const {
    return {leastSide, leastSide};
}

const QImage& SunburstView::imageFor(const FileNode* hovered) {
    const qreal ratio = devicePixelRatioF();
    // Example: a 400×400 view at ratio 2 needs an 800×800 image, so a change of screen also
    // repaints.
    if (m_current.image.isNull() || m_current.hovered != hovered ||
        m_current.image.size() != size() * ratio) {
        m_current = {hovered, drawArcs(arcs(), size(), m_maxDepth, ratio, hovered,
                                       QWidget::palette().color(QPalette::Window))};
    }
    return m_current.image;
}

void SunburstView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // If the old picture's size no longer matches, the new one is drawn fully opaque, with no
    // fade.
    const bool fading = m_fade->state() == QAbstractAnimation::Running &&
                        !m_previous.image.isNull() &&
                        m_previous.image.size() == size() * devicePixelRatioF();
    if (fading) {
        painter.drawImage(QPointF(0, 0), m_previous.image);
        // The new picture is laid over the old one with opacity rising from 0 to 1.
        painter.setOpacity(m_fade->currentValue().toDouble());
    }
    painter.drawImage(QPointF(0, 0), imageFor(m_hovered));
    // Opacity goes back to 1, so the label and focus ring are never faded.
    painter.setOpacity(1);
    paintCenterLabel(painter);
    if (hasFocus() && m_hovered == nullptr) {
        // With nothing stepped to, the focus ring goes round the centre disc.
        const Geometry g = geometry();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QWidget::palette().color(QPalette::Highlight), 2));
        painter.setBrush(Qt::NoBrush);
        // A radius 2 less than the ring width keeps the 2-pixel pen inside the disc.
        painter.drawEllipse(g.center, g.ringWidth - 2, g.ringWidth - 2);
    }
}

void SunburstView::paintCenterLabel(QPainter& painter) const {
    // The first pass fits each line's font and adds up the heights; the second draws the block
    // centred on the disc.
    const QStringList lines = centerLabel();
    if (lines.isEmpty()) {
        return;
    }
    const Geometry g = geometry();
    const qreal width = g.ringWidth * labelWidthInRings;
    const std::array<QFont, 3> fonts = {
        Typography::font(TextStyle::Headline),
        Typography::font(TextStyle::Title3, FontWeight::Bold, Digits::Tabular),
        Typography::font(TextStyle::Caption),
    };
    std::vector<QFont> used;
    qreal height = 0;
    for (int i = 0; i < lines.size(); ++i) {
        // Lines and fonts are matched by index; `centerLabel` gives at most three lines, one per
        // font.
        used.push_back(fitted(fonts[static_cast<std::size_t>(i)], lines[i], width));
        height += QFontMetricsF(used.back()).height() + (i > 0 ? Theme::Space::hairline : 0);
    }
    qreal y = g.center.y() - height / 2;
    for (int i = 0; i < lines.size(); ++i) {
        const QFontMetricsF metrics(used[static_cast<std::size_t>(i)]);
        const bool secondary = i == 2;
        painter.setFont(used[static_cast<std::size_t>(i)]);
        painter.setPen(Theme::foreground(*this, secondary ? Tone::Secondary : Tone::Primary));
        QString text = metrics.elidedText(lines[i], Qt::ElideRight, width);
        QRectF line(g.center.x() - width / 2, y, width, metrics.height());
        if (secondary && m_hovered == nullptr) {
            // "Up", led by its arrow.
            const int side = qRound(metrics.ascent());
            const qreal textWidth = metrics.horizontalAdvance(text);
            const qreal left = g.center.x() - (side + Theme::Space::tight + textWidth) / 2;
            painter.drawPixmap(
                QPointF(left, y + (metrics.height() - side) / 2),
                Symbols::pixmap(u"arrow.up", side, painter.pen().color(), devicePixelRatioF()));
            line.setLeft(left + side + Theme::Space::tight);
            painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter, text);
        } else {
            painter.drawText(line, Qt::AlignCenter, text);
        }
        y += metrics.height() + Theme::Space::hairline;
    }
}

void SunburstView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The pictures no longer match the size; the layout is kept because it has angles only.
    m_current = {};
    m_previous = {};
}

void SunburstView::mouseMoveEvent(QMouseEvent* event) {
    handleHover(event->position());
    QWidget::mouseMoveEvent(event);
}

void SunburstView::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        handleTap(event->position());
        // A left click is accepted here and not passed on to the parent.
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void SunburstView::leaveEvent(QEvent* event) {
    // Leaving the view clears the hover and emits null.
    handleHover(std::nullopt);
    QWidget::leaveEvent(event);
}

void SunburstView::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        stepFocus(1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        stepFocus(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_hovered != nullptr && m_hovered->isDirectory() && !m_hovered->isPackage()) {
            emit openRequested(m_hovered);
        }
        return;
    case Qt::Key_Backspace:
        emit upRequested();
        return;
    default:
        // Other keys go to `QWidget`, which ignores them so they reach the parent.
        QWidget::keyPressEvent(event);
    }
}

// The arrow keys walk the arcs in their drawing order, as the pointer would visit them.
void SunburstView::stepFocus(int step) {
    const std::vector<Arc>& all = arcs();
    if (all.empty()) {
        return;
    }
    const auto current = std::find_if(all.begin(), all.end(),
                                      [this](const Arc& arc) { return arc.node == m_hovered; });
    const auto count = static_cast<std::ptrdiff_t>(all.size());
    // Example with 5 arcs: from index 4, a step of 1 gives (4+1+5)%5 = 0; from index 0, a step of
    // -1 gives 4. With no hovered arc, forward starts at the first arc and backward at the last.
    std::ptrdiff_t index = current == all.end() ? (step > 0 ? 0 : count - 1)
                                                : (current - all.begin() + step + count) % count;
    setHovered(all[static_cast<std::size_t>(index)].node);
}

void SunburstView::describe() {
    // The accessible description is the centre's lines joined by commas.
    setAccessibleDescription(centerLabel().join(QStringLiteral(", ")));
}

} // namespace dorvale
