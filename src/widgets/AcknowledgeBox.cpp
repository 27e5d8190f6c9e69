#include "widgets/AcknowledgeBox.hpp"

#include "app/CountText.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>
#include <QStyle>
#include <QTextDocumentFragment>

namespace dorvale {

namespace {

constexpr qreal boxRadius = 3;
// The room around the box for the focus ring, and the ring's gap from the box.
constexpr int focusRoom = 3;
constexpr qreal focusGap = 1.5;
constexpr qreal focusWidth = 1.5;
constexpr int tickInset = 1;
constexpr int pressedDarker = 115;
constexpr qreal disabledOpacity = 0.4;

// A check box drawn as a rounded box outlined in the text's secondary tone, and filled with
// the accent and ticked in white once checked, so it stands out from any window. The desktop's
// style draws the box in shades of the window's colour, which on a dark palette leaves only the
// tick to be seen.
class OutlinedCheckBox final : public QCheckBox {
public:
    [[nodiscard]] QSize sizeHint() const override {
        const int side = boxSide() + 2 * focusRoom;
        return {side, side};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    [[nodiscard]] bool hitButton(const QPoint& pos) const override { return rect().contains(pos); }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (!isEnabled()) {
            painter.setOpacity(disabledOpacity);
        }
        const int side = boxSide();
        const QRect box((width() - side) / 2, (height() - side) / 2, side, side);
        const QColor accent = isDown() ? Theme::accent().darker(pressedDarker) : Theme::accent();
        // Half a pixel in, so that the one-pixel outline covers whole pixels.
        const QRectF outline = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
        if (isChecked()) {
            painter.setPen(QPen(accent, 1));
            painter.setBrush(accent);
        } else {
            painter.setPen(QPen(Theme::foreground(*this, Tone::Secondary), 1));
            painter.setBrush(isDown() ? QBrush(Theme::foreground(*this, Tone::Tertiary))
                                      : QBrush(Qt::NoBrush));
        }
        painter.drawRoundedRect(outline, boxRadius, boxRadius);
        if (isChecked()) {
            painter.drawPixmap(box.topLeft() + QPoint(tickInset, tickInset),
                               Symbols::pixmap(u"checkmark", side - 2 * tickInset, Theme::onFill(),
                                               devicePixelRatioF()));
        }
        if (hasFocus()) {
            painter.setPen(QPen(Theme::accent(), focusWidth));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(outline.adjusted(-focusGap, -focusGap, focusGap, focusGap),
                                    boxRadius + focusGap, boxRadius + focusGap);
        }
    }

private:
    [[nodiscard]] int boxSide() const {
        return style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this);
    }
};

} // namespace

AcknowledgeBox::AcknowledgeBox(QWidget* parent)
    : QWidget(parent)
    , m_box(new OutlinedCheckBox)
    , m_text(new QLabel) {
    m_box->setObjectName(QStringLiteral("acknowledgeCheck"));
    m_text->setObjectName(QStringLiteral("acknowledgeText"));
    // One line, as a check box's own text: a wrapping label would ask for the height of its
    // narrowest layout and so make the page around it taller than it needs.
    m_text->setTextFormat(Qt::RichText);
    m_text->installEventFilter(this);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::snug);
    layout->addWidget(m_box, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    connect(m_box, &QCheckBox::toggled, this, &AcknowledgeBox::toggled);
}

void AcknowledgeBox::setReviewCount(std::int64_t count) {
    const QString richText =
        tr("I’ve reviewed the %Ln items marked <b>Review</b> and want to delete them", nullptr,
           pluralCount(count));
    m_text->setText(richText);
    m_box->setAccessibleName(QTextDocumentFragment::fromHtml(richText).toPlainText());
}

void AcknowledgeBox::setWordWrap(bool wrap) {
    m_text->setWordWrap(wrap);
}

QString AcknowledgeBox::text() const {
    return m_text->text();
}

bool AcknowledgeBox::isChecked() const {
    return m_box->isChecked();
}

void AcknowledgeBox::setCheckedQuietly(bool checked) {
    const QSignalBlocker quiet(m_box);
    m_box->setChecked(checked);
}

bool AcknowledgeBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_text && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        m_box->click();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace dorvale
