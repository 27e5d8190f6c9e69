/*
 * Maps the program's symbol names to icons. A table sorted by name gives each symbol a freedesktop
 * theme icon name and a bundled SVG drawing; the theme's icon is used when the theme has one, and
 * the drawing otherwise. shapeOf resolves each name's shape once and caches it by name. pixmap
 * tints that shape in one colour at a given size and pixel ratio, through tinted and fill, and
 * keeps the result in QPixmapCache. icon wraps a name in a PaletteSymbolEngine, which reads its
 * colour from a fixed palette or from the application's palette at each paint. Unknown names give
 * null icons and a warning.
 */
#include "style/Symbols.hpp"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QHash>
#include <QIconEngine>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>
#include <QStandardPaths>
#include <QtDebug>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

namespace dorvale {

namespace {

struct SymbolEntry {
    // The name callers use. find searches the table by it in binary order, so an entry out of
    // sorted order makes entries near it unfindable.
    std::string_view name;
    // The freedesktop icon name; mostly the "-symbolic" forms, which are single-colour
    // shapes like the bundled drawings.
    std::string_view themeName;
    // The bundled drawing, shared by symbols that only differ in a fill the tint hides.
    std::string_view shape;
};

// Sorted by name.
constexpr std::array symbolTable = std::to_array<SymbolEntry>({
    {"app.fill", "application-x-executable-symbolic", "app"},
    {"apple.logo", "computer-symbolic", "computer"},
    {"archivebox.fill", "package-x-generic-symbolic", "archivebox"},
    {"arrow.clockwise", "view-refresh-symbolic", "arrow-clockwise"},
    {"arrow.down.circle", "software-update-available-symbolic", "arrow-down-circle"},
    {"arrow.down.circle.fill", "folder-download-symbolic", "arrow-down-circle"},
    {"arrow.up", "go-up-symbolic", "arrow-up"},
    {"arrow.up.forward.app", "system-file-manager-symbolic", "arrow-up-forward-app"},
    {"arrow.up.left.and.arrow.down.right", "view-fullscreen-symbolic", "arrows-expand"},
    {"arrow.uturn.backward.circle.fill", "edit-undo-symbolic", "undo"},
    {"brain", "applications-science-symbolic", "brain"},
    {"calendar.badge.clock", "x-office-calendar-symbolic", "calendar"},
    {"chart.pie", "office-chart-pie", "pie"},
    {"chart.pie.fill", "office-chart-pie", "pie"},
    {"checkmark", "object-select-symbolic", "checkmark"},
    {"checkmark.circle.fill", "emblem-ok-symbolic", "checkmark-circle"},
    {"checkmark.shield.fill", "security-high-symbolic", "shield-check"},
    {"chevron.compact.right", "pan-end-symbolic", "chevron-right"},
    {"chevron.left", "go-previous-symbolic", "chevron-left"},
    {"chevron.left.forwardslash.chevron.right", "text-x-script", "code"},
    {"chevron.right", "go-next-symbolic", "chevron-right"},
    {"clock.arrow.circlepath", "document-open-recent-symbolic", "clock-history"},
    {"clock.badge.exclamationmark.fill", "appointment-missed-symbolic", "clock-alert"},
    {"doc.on.doc", "edit-copy-symbolic", "docs"},
    {"doc.on.doc.fill", "edit-copy-symbolic", "docs"},
    {"doc.text", "text-x-generic-symbolic", "doc-text"},
    {"doc.text.fill", "x-office-document-symbolic", "doc-text"},
    {"ellipsis.circle.fill", "view-more-horizontal-symbolic", "ellipsis-circle"},
    {"exclamationmark.triangle.fill", "dialog-warning-symbolic", "warning"},
    {"externaldrive.fill.badge.checkmark", "drive-harddisk-symbolic", "drive-check"},
    {"eye.slash", "view-conceal-symbolic", "eye-slash"},
    {"film.fill", "video-x-generic-symbolic", "film"},
    {"film.stack.fill", "folder-videos-symbolic", "film"},
    {"folder", "folder-symbolic", "folder"},
    {"folder.fill", "folder-symbolic", "folder"},
    {"gearshape", "preferences-system-symbolic", "gear"},
    {"gearshape.2.fill", "applications-system-symbolic", "gears"},
    {"gearshape.fill", "emblem-system-symbolic", "gear"},
    {"hammer.fill", "applications-engineering-symbolic", "hammer"},
    {"icloud.and.arrow.down.fill", "emblem-synchronizing-symbolic", "cloud-down"},
    {"info.circle", "dialog-information-symbolic", "info"},
    {"internaldrive", "drive-harddisk-symbolic", "drive"},
    {"internaldrive.fill", "drive-harddisk-symbolic", "drive"},
    {"iphone", "phone-apple-iphone-symbolic", "phone"},
    {"list.bullet", "view-list-bullet-symbolic", "list"},
    {"lock.fill", "changes-prevent-symbolic", "lock"},
    {"lock.shield.fill", "channel-secure-symbolic", "shield-lock"},
    {"magnifyingglass", "system-search-symbolic", "magnifier"},
    {"memorychip", "media-flash-symbolic", "chip"},
    {"minus", "list-remove-symbolic", "minus"},
    {"music.note", "audio-x-generic-symbolic", "note"},
    {"opticaldiscdrive.fill", "media-optical-symbolic", "disc"},
    {"paperclip", "mail-attachment-symbolic", "paperclip"},
    {"photo.fill", "image-x-generic-symbolic", "photo"},
    {"photo.on.rectangle.angled", "folder-pictures-symbolic", "photo"},
    {"plus", "list-add-symbolic", "plus"},
    {"power.circle.fill", "system-shutdown-symbolic", "power"},
    {"puzzlepiece.extension.fill", "application-x-addon-symbolic", "puzzle"},
    {"questionmark.square.dashed", "dialog-question-symbolic", "question"},
    {"shippingbox", "package-x-generic-symbolic", "box"},
    {"shippingbox.fill", "package-x-generic-symbolic", "box"},
    {"sparkles", "edit-clear-all-symbolic", "sparkles"},
    {"square.and.arrow.up", "document-send-symbolic", "share"},
    {"square.grid.2x2.fill", "view-app-grid-symbolic", "grid"},
    {"square.stack.3d.up.fill", "view-continuous-symbolic", "stack"},
    {"trash.circle.fill", "user-trash-symbolic", "trash"},
    {"trash.fill", "user-trash-symbolic", "trash"},
    {"tray.full.fill", "emblem-documents-symbolic", "tray"},
    {"wand.and.stars", "tools-wizard", "wand"},
    {"waveform", "audio-volume-high-symbolic", "waveform"},
    {"xmark", "window-close-symbolic", "xmark"},
    {"xmark.circle.fill", "edit-clear-symbolic", "xmark-circle"},
    {"xmark.octagon.fill", "dialog-error-symbolic", "xmark-octagon"},
});

// The theme every freedesktop desktop can fall back on; installed with the program's
// dependencies.
constexpr auto fallbackTheme = "Adwaita";

QString toQString(std::string_view text) {
    // The explicit length is needed because a string_view from the table is not null-terminated.
    // The table's texts are plain ASCII, which Latin-1 reads unchanged.
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

const SymbolEntry* find(QStringView name) {
    // The name is turned into bytes so it can be compared with the table's string_views in the
    // same byte order the table is sorted in.
    const QByteArray key = name.toLatin1();
    const std::string_view wanted(key.constData(), static_cast<std::size_t>(key.size()));
    const auto* found = std::lower_bound(
        symbolTable.begin(), symbolTable.end(), wanted,
        [](const SymbolEntry& entry, std::string_view value) { return entry.name < value; });
    // lower_bound only gives the first entry not less than the wanted name, so equality is checked
    // too. For example, "folder.fil" lands on "folder.fill" and yields nullptr.
    return found != symbolTable.end() && found->name == wanted ? found : nullptr;
}

QString drawingPath(const SymbolEntry& entry) {
    // For example, "folder.fill" has the shape "folder" and maps to ":/symbols/folder.svg".
    // Symbols that share a shape share one drawing.
    return QStringLiteral(":/symbols/%1.svg").arg(toQString(entry.shape));
}

// Resolved icons by symbol name. Emptied when the application object goes, while the icon
// engines they hold can still be destroyed safely.
QHash<QString, QIcon>& resolvedIcons() {
    static QHash<QString, QIcon> icons;
    // Because the static initialiser runs only once, the clearing routine is registered on the
    // first call only.
    [[maybe_unused]] static const bool registered = [] {
        qAddPostRoutine([] { resolvedIcons().clear(); });
        return true;
    }();
    return icons;
}

QIcon lookUp(const SymbolEntry& entry) {
    // The theme is prepared first so that QIcon::fromTheme searches a configured theme even on a
    // desktop that sets none.
    Symbols::prepareIconTheme();
    QIcon themed = QIcon::fromTheme(toQString(entry.themeName));
    if (!themed.isNull()) {
        return themed;
    }
    return QIcon(drawingPath(entry));
}

// The theme's icon or the bundled drawing of a symbol, as it comes: the shape the tints fill.
QIcon shapeOf(QStringView name) {
    QHash<QString, QIcon>& resolved = resolvedIcons();
    const QString key = name.toString();
    // A name that was resolved before is returned from the cache without searching the table
    // again.
    if (const auto found = resolved.constFind(key); found != resolved.constEnd()) {
        return *found;
    }
    const SymbolEntry* entry = find(name);
    // Unknown names are not cached, so each later call with the same name warns again.
    if (entry == nullptr) {
        qWarning() << "Unknown symbol name:" << key;
        return {};
    }
    // QHash::insert returns an iterator to the stored icon, so the value returned is the cached
    // copy.
    return *resolved.insert(key, lookUp(*entry));
}

// Draws a symbol in a palette's colour for the mode it is drawn in: its own palette, or the
// application's as it is at each drawing, so a desktop that turns dark, which changes the
// palette and repaints every widget, gets its symbols in the new colour. The themes' own
// symbolic icons keep the dark grey they were drawn in, which vanishes on a dark window.
class PaletteSymbolEngine final : public QIconEngine {
public:
    // A palette of std::nullopt means the application's palette as it is at each drawing.
    PaletteSymbolEngine(QString name, std::optional<QPalette> palette, QPalette::ColorRole role)
        : m_name(std::move(name))
        , m_palette(std::move(palette))
        , m_role(role) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override {
        // The symbol is drawn square and centred in the rect. For example, a 40 by 24 rect gets a
        // 24-pixel symbol at x + 8.
        const int side = std::min(rect.width(), rect.height());
        const qreal ratio =
            painter->device() != nullptr ? painter->device()->devicePixelRatioF() : 1.0;
        painter->drawPixmap(QPointF(rect.x() + (rect.width() - side) / 2.0,
                                    rect.y() + (rect.height() - side) / 2.0),
                            Symbols::pixmap(m_name, side, color(mode), ratio));
    }

    // Qt asks in device pixels and sets the pixel ratio on what it gets.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override {
        // A non-square request gets a square of its shorter side.
        return Symbols::pixmap(m_name, std::min(size.width(), size.height()), color(mode));
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override {
        const int side = std::min(size.width(), size.height());
        return {side, side};
    }

    [[nodiscard]] QIconEngine* clone() const override {
        // The copy keeps the name, palette and role, so copies of the QIcon draw alike.
        return new PaletteSymbolEngine(m_name, m_palette, m_role);
    }

    [[nodiscard]] QString key() const override { return QStringLiteral("dorvale-symbol"); }

private:
    [[nodiscard]] QColor color(QIcon::Mode mode) const {
        // With no palette of its own, the engine reads the application's palette on every call, so
        // a palette change shows at the next paint without rebuilding the icon.
        const QPalette palette = m_palette.value_or(QGuiApplication::palette());
        switch (mode) {
        case QIcon::Disabled:
            return palette.color(QPalette::Disabled, m_role);
        // Selected rows always use HighlightedText, whatever the role, so the symbol matches the
        // text of a selected row.
        case QIcon::Selected:
            return palette.color(QPalette::Active, QPalette::HighlightedText);
        case QIcon::Normal:
        case QIcon::Active:
            break;
        }
        return palette.color(QPalette::Active, m_role);
    }

    QString m_name;
    std::optional<QPalette> m_palette;
    QPalette::ColorRole m_role;
};

QIcon paletteSymbol(QStringView name, std::optional<QPalette> palette, QPalette::ColorRole role) {
    // A name with no shape gives a null QIcon, which callers can test with isNull. The call also
    // fills the shape cache for later tinting.
    if (shapeOf(name).isNull()) {
        return {};
    }
    return QIcon(new PaletteSymbolEngine(name.toString(), std::move(palette), role));
}

} // namespace

void Symbols::prepareIconTheme() {
    // The body runs once per process; later calls return at once.
    static bool prepared = false;
    if (prepared) {
        return;
    }
    prepared = true;
    // Only when no theme is set are the user's ~/.icons folder and each generic data folder's
    // "icons" subfolder added, each once, before Adwaita is chosen. For example, a data folder
    // /usr/share adds /usr/share/icons.
    if (QIcon::themeName().isEmpty()) {
        QStringList paths = QIcon::themeSearchPaths();
        QStringList folders{QDir::homePath() + QStringLiteral("/.icons")};
        for (const QString& data :
             QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
            folders.append(data + QStringLiteral("/icons"));
        }
        for (const QString& folder : folders) {
            if (!paths.contains(folder)) {
                paths.append(folder);
            }
        }
        QIcon::setThemeSearchPaths(paths);
        QIcon::setThemeName(QString::fromLatin1(fallbackTheme));
    }
    // A fallback theme the platform already set is kept.
    if (QIcon::fallbackThemeName().isEmpty()) {
        QIcon::setFallbackThemeName(QString::fromLatin1(fallbackTheme));
    }
}

QStringList Symbols::names() {
    QStringList names;
    // The names come out in table order, which is sorted by name.
    names.reserve(static_cast<qsizetype>(symbolTable.size()));
    for (const SymbolEntry& entry : symbolTable) {
        names.append(toQString(entry.name));
    }
    return names;
}

bool Symbols::isKnown(QStringView name) {
    return find(name) != nullptr;
}

QString Symbols::themeName(QStringView name) {
    const SymbolEntry* entry = find(name);
    // An unknown name gives an empty string, as fallbackPath does.
    return entry != nullptr ? toQString(entry->themeName) : QString();
}

QString Symbols::fallbackPath(QStringView name) {
    const SymbolEntry* entry = find(name);
    return entry != nullptr ? drawingPath(*entry) : QString();
}

QIcon Symbols::icon(QStringView name, QPalette::ColorRole role) {
    // With no palette given, the icon follows the application's palette at every paint.
    return paletteSymbol(name, std::nullopt, role);
}

QIcon Symbols::icon(QStringView name, const QPalette& palette, QPalette::ColorRole role) {
    // This icon uses a copy of the given palette and ignores later changes to the application's
    // palette.
    return paletteSymbol(name, palette, role);
}

QPixmap Symbols::pixmap(QStringView name, int size, const QColor& color, qreal devicePixelRatio) {
    // The key holds everything the result depends on. Opaque black at size 16 and ratio 2 for
    // "folder" gives "dorvale-symbol:folder:16:ff000000:2".
    const QString key = QStringLiteral("dorvale-symbol:%1:%2:%3:%4")
                            .arg(name)
                            .arg(size)
                            .arg(color.rgba(), 0, 16)
                            .arg(devicePixelRatio);
    QPixmap cached;
    // QPixmapCache may evict entries, in which case the pixmap is tinted again from the cached
    // shape.
    if (QPixmapCache::find(key, &cached)) {
        return cached;
    }
    // An unknown name gets a fully transparent pixmap from tinted, and that pixmap is cached as
    // well.
    cached = tinted(shapeOf(name), size, color, devicePixelRatio);
    QPixmapCache::insert(key, cached);
    return cached;
}

QPixmap Symbols::tinted(const QIcon& icon, int size, const QColor& color, qreal devicePixelRatio) {
    // The pixmap holds size times ratio device pixels, and the ratio makes painters see size
    // logical pixels. For example, 16 at ratio 2 gives 32 by 32 pixels drawn as 16 by 16.
    QPixmap result(QSize(size, size) * devicePixelRatio);
    result.setDevicePixelRatio(devicePixelRatio);
    result.fill(Qt::transparent);
    // A null icon or a size of zero or less gives a transparent square; a size of zero or less
    // also makes the square empty.
    if (icon.isNull() || size <= 0) {
        return result;
    }
    const QPixmap source = icon.pixmap(QSize(size, size), devicePixelRatio);
    const QSizeF sourceSize = source.deviceIndependentSize();
    QPainter painter(&result);
    // The icon may return a smaller pixmap than asked for, so it is centred by its logical size.
    painter.drawPixmap(QPointF((size - sourceSize.width()) / 2, (size - sourceSize.height()) / 2),
                       source);
    // The painter is ended here because fill opens its own QPainter on the same pixmap, and a
    // pixmap can have only one active painter.
    painter.end();
    fill(result, color);
    return result;
}

void Symbols::fill(QPixmap& symbol, const QBrush& brush) {
    QPainter painter(&symbol);
    // SourceIn keeps each pixel's alpha and replaces its colour with the brush. The shape's
    // outline and antialiased edges stay, all in one colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(0, 0), symbol.deviceIndependentSize()), brush);
}

} // namespace dorvale
