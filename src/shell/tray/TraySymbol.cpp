#include "shell/tray/TraySymbol.hpp"

#include "style/Symbols.hpp"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <array>

namespace dorvale {

namespace {

// The sizes trays draw their icons at: 16 and 22 on most panels, larger on tall panels and
// in hosts that scale what they are given.
constexpr std::array traySizes = {16, 22, 24, 32, 48, 64};

// One pixel of outline for every 16 of the icon's edge.
constexpr int sizePerOutlinePixel = 16;
constexpr int midGrey = 128;

QColor outlineFor(const QColor& color) {
    return qGray(color.rgb()) < midGrey ? QColor(Qt::white) : QColor(Qt::black);
}

// The shape shrunk by the outline's width, with copies of it in the outline's colour laid
// around it at every device pixel within that width.
QPixmap outlined(QStringView symbol, int size, const QColor& color, qreal ratio) {
    const int outline = std::max(1, size / sizePerOutlinePixel);
    const int shapeSize = size - 2 * outline;
    const QPixmap shape = Symbols::pixmap(symbol, shapeSize, color, ratio);
    const QPixmap halo = Symbols::pixmap(symbol, shapeSize, outlineFor(color), ratio);
    QPixmap icon(QSize(size, size) * ratio);
    icon.setDevicePixelRatio(ratio);
    icon.fill(Qt::transparent);
    QPainter painter(&icon);
    const int reach = qRound(outline * ratio);
    for (int dy = -reach; dy <= reach; ++dy) {
        for (int dx = -reach; dx <= reach; ++dx) {
            if (dx * dx + dy * dy <= reach * reach + reach) {
                painter.drawPixmap(QPointF(outline + dx / ratio, outline + dy / ratio), halo);
            }
        }
    }
    painter.drawPixmap(QPointF(outline, outline), shape);
    return icon;
}

} // namespace

QIcon traySymbol(QStringView symbol, const QColor& color) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal ratio = screen != nullptr ? screen->devicePixelRatio() : 1.0;
    QIcon icon;
    for (const int size : traySizes) {
        icon.addPixmap(outlined(symbol, size, color, ratio));
    }
    return icon;
}

} // namespace dorvale
