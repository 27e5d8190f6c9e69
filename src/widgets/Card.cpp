#include "widgets/Card.hpp"

#include "style/Theme.hpp"

#include <QEvent>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>
#include <qdrawutil.h>

#include <algorithm>
#include <vector>

namespace dorvale {

namespace {

constexpr qreal cornerRadius = 14;
constexpr qreal fillOpacity = 0.55;
constexpr qreal borderOpacity = 0.07;
constexpr qreal shadowOpacity = 0.06;
constexpr int shadowBlur = 5;
constexpr int shadowOffset = 4;
// How far the shadow reaches beyond the card's edge, and the margins of its image that hold
// the blurred corners; the middle of the image is stretched along the edges.
constexpr int shadowReach = 2 * shadowBlur;
constexpr int shadowCorner = shadowReach + static_cast<int>(cornerRadius) + 1;

// One pass of a box blur of the alpha channel along the rows (or, with `columns`, along the
// columns) of a premultiplied image; three passes come close to a gaussian blur.
void boxBlur(QImage& image, int radius, bool columns) {
    const int lines = columns ? image.width() : image.height();
    const int length = columns ? image.height() : image.width();
    std::vector<int> alpha(static_cast<std::size_t>(length));
    const auto pixel = [&](int line, int at) -> QRgb* {
        return columns ? reinterpret_cast<QRgb*>(image.scanLine(at)) + line
                       : reinterpret_cast<QRgb*>(image.scanLine(line)) + at;
    };
    for (int line = 0; line < lines; ++line) {
        for (int at = 0; at < length; ++at) {
            alpha[static_cast<std::size_t>(at)] = qAlpha(*pixel(line, at));
        }
        // The window [at - radius, at + radius], with nothing beyond the ends.
        int sum = 0;
        for (int at = 0; at <= radius && at < length; ++at) {
            sum += alpha[static_cast<std::size_t>(at)];
        }
        for (int at = 0; at < length; ++at) {
            *pixel(line, at) = qRgba(0, 0, 0, sum / (2 * radius + 1));
            if (at + radius + 1 < length) {
                sum += alpha[static_cast<std::size_t>(at + radius + 1)];
            }
            if (at - radius >= 0) {
                sum -= alpha[static_cast<std::size_t>(at - radius)];
            }
        }
    }
}

// The soft shadow of a card, as a small image whose edges stretch to any card's size; made
// once per shadow colour.
const QPixmap& shadowTile() {
    static QColor madeFor;
    static QPixmap tile;
    // A shadow is cast by the panel, which lets most of the light through.
    const QColor colour = Theme::withOpacity(Theme::shadow(), shadowOpacity * fillOpacity);
    if (!tile.isNull() && colour == madeFor) {
        return tile;
    }
    const int side = 2 * shadowCorner + 1;
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::black);
        painter.drawRoundedRect(
            QRectF(shadowReach, shadowReach, side - 2 * shadowReach, side - 2 * shadowReach),
            cornerRadius, cornerRadius);
    }
    for (int pass = 0; pass < 3; ++pass) {
        boxBlur(image, shadowBlur / 2 + 1, false);
        boxBlur(image, shadowBlur / 2 + 1, true);
    }
    // Tinted with the shadow's colour at its opacity.
    QPainter tint(&image);
    tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
    tint.fillRect(image.rect(), colour);
    tint.end();
    madeFor = colour;
    tile = QPixmap::fromImage(image);
    return tile;
}

// Paints the shadows of the cards on a widget under them, after the widget itself: a shadow
// reaches beyond its card, where the card cannot paint.
class CardShadows : public QObject {
public:
    static inline const QString name = QStringLiteral("cardShadows");

    explicit CardShadows(QWidget& host)
        : QObject(&host) {
        setObjectName(name);
        host.installEventFilter(this);
    }

    static void attachTo(QWidget& host) {
        if (host.findChild<QObject*>(name, Qt::FindDirectChildrenOnly) == nullptr) {
            new CardShadows(host);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint) {
            return false;
        }
        auto* host = static_cast<QWidget*>(watched);
        static_cast<QObject*>(host)->event(event);
        QPainter painter(host);
        for (const Card* card : host->findChildren<Card*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (card->isVisibleTo(host)) {
                qDrawBorderPixmap(&painter, Card::shadowRect(card->geometry()),
                                  QMargins(shadowCorner, shadowCorner, shadowCorner, shadowCorner),
                                  shadowTile());
            }
        }
        return true;
    }
};

} // namespace

Card::Card(int padding, QWidget* parent)
    : QFrame(parent)
    , m_content(new QVBoxLayout(this)) {
    m_content->setContentsMargins(padding, padding, padding, padding);
    if (parent != nullptr) {
        CardShadows::attachTo(*parent);
    }
}

QRect Card::shadowRect(const QRect& card) {
    return card.adjusted(-shadowReach, -shadowReach + shadowOffset, shadowReach,
                         shadowReach + shadowOffset);
}

bool Card::event(QEvent* event) {
    switch (event->type()) {
    case QEvent::ParentChange:
        if (parentWidget() != nullptr) {
            CardShadows::attachTo(*parentWidget());
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The shadow lies on the parent, beyond the area it repaints for the card itself.
        if (parentWidget() != nullptr) {
            parentWidget()->update(m_shadowShown);
            m_shadowShown = shadowRect(geometry());
            parentWidget()->update(m_shadowShown);
        }
        break;
    default:
        break;
    }
    return QFrame::event(event);
}

void Card::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1 pixel border lies inside the panel's edge.
    const QRectF panel = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(
        QPen(Theme::withOpacity(Theme::foreground(*this, Tone::Primary), borderOpacity), 1));
    painter.setBrush(Theme::withOpacity(palette().color(QPalette::Base), fillOpacity));
    painter.drawRoundedRect(panel, cornerRadius, cornerRadius);
}

} // namespace dorvale
