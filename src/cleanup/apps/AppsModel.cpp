/*
 * Serves installed apps as table rows for the applications page: the column headers, a sort key
 * per column and the data each cell shows in each role. setApps records the largest total for the
 * size bars, resets a lazily filled icon cache and hands the rows to the base model; cellData then
 * sends each column to its own helper. The running-apps tracker is only read while the name column
 * is drawn, and its change signal repaints that column for every row.
 */
#include "cleanup/apps/AppsModel.hpp"

#include "app/ByteText.hpp"
#include "cleanup/apps/RunningApps.hpp"
#include "platform/Formatters.hpp"
#include "style/FileIcon.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/ListRoles.hpp"
#include "widgets/TextRanks.hpp"

#include <QStringList>

#include <algorithm>

namespace dorvale {

namespace {

QString utf8(const std::string& text) {
    return QString::fromStdString(text);
}

// The order must match the Column enum: Name, Total, AppSize, Data, LastUsed; the two size columns
// after Total are right aligned.
std::vector<SortedRowsModel::Column> columns() {
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    return {
        {AppsModel::tr("App")},
        {AppsModel::tr("Total")},
        {AppsModel::tr("App"), true, right},
        {AppsModel::tr("Data"), true, right},
        {AppsModel::tr("Last Used")},
    };
}

} // namespace

AppsModel::AppsModel(const Clock& clock, const RunningApps& running, QObject* parent)
    : KeyedRowsModel(columns(), parent)
    , m_clock(clock)
    , m_running(running) {
    // The initial order, set before any rows arrive: total size, largest first.
    SortedRowsModel::sort(Total, Qt::DescendingOrder);
    connect(&running, &RunningApps::changed, this, &AppsModel::runningChanged);
}

void AppsModel::setApps(std::vector<InstalledApp> apps) {
    // Starts at 1 so the bars' full width is never 0: with every total 0 each bar is 0 of 1.
    m_largest = 1;
    for (const InstalledApp& app : apps) {
        m_largest = std::max(m_largest, app.totalSize());
    }
    // One empty icon slot per incoming row, indexed like the source rows, made before setRows so
    // that any data request it triggers finds a slot for every row.
    m_icons.assign(apps.size(), std::nullopt);
    setRows(std::move(apps));
}

// Collects the known parts in a fixed order and joins them with a middle dot: an app with version
// "1.2" and nothing else gives "v1.2", and one with no known part gives an empty string.
QString AppsModel::caption(const InstalledApp& app) {
    // The parts are shown as they are, not translated.
    QStringList parts;
    if (app.version) {
        parts << QStringLiteral("v") + utf8(*app.version);
    }
    if (app.isAppStore) {
        parts << QStringLiteral("App Store");
    }
    if (app.isApple) {
        parts << QStringLiteral("Apple");
    }
    // How a package came, as "App Store" tells of a bundle.
    switch (app.packaging) {
    case AppPackaging::Flatpak:
        parts << QStringLiteral("Flatpak");
        break;
    case AppPackaging::Snap:
        parts << QStringLiteral("Snap");
        break;
    case AppPackaging::AppImage:
        parts << QStringLiteral("AppImage");
        break;
    case AppPackaging::Bundle:
        break;
    }
    return parts.join(QStringLiteral(" · "));
}

std::vector<std::int64_t> AppsModel::sortKeys(int column) const {
    const std::vector<InstalledApp>& apps = rows();
    std::vector<std::int64_t> keys(apps.size());
    // Writes one key per row, in source order, into keys.
    const auto fill = [&](auto key) {
        std::transform(apps.begin(), apps.end(), keys.begin(), key);
    };
    switch (column) {
    case Name:
        // Names return their ranks from textRanks directly, not through keys.
        return textRanks(apps, &InstalledApp::name);
    case Total:
        fill([](const InstalledApp& app) { return app.totalSize(); });
        break;
    case AppSize:
        fill([](const InstalledApp& app) { return app.appSize; });
        break;
    case Data:
        fill([](const InstalledApp& app) { return app.relatedSize(); });
        break;
    case LastUsed:
        fill([](const InstalledApp& app) {
            // Scaled by 1000 before the cast to an integer so values that differ below one unit
            // still sort apart: 12.3456 becomes 12345.
            return static_cast<std::int64_t>(app.lastUsedSortDate() * 1000);
        });
        break;
    // Any other column leaves every key at 0, so no row ranks above another.
    default:
        break;
    }
    return keys;
}

QVariant AppsModel::cellData(std::size_t source, int column, int role) const {
    const InstalledApp& app = this->source(source);
    switch (column) {
    case Name:
        return nameData(app, source, role);
    case Total:
        switch (role) {
        case Qt::DisplayRole:
            return byteText(app.totalSize());
        // These roles feed the Total column's bar: the row's own size, the largest total recorded
        // by setApps, and the bar color.
        case SizeRole:
            return qint64{app.totalSize()};
        case LargestSizeRole:
            return qint64{m_largest};
        case BarColorRole:
            return Theme::blue();
        default:
            return {};
        }
    case AppSize:
        return role == Qt::DisplayRole ? QVariant(byteText(app.appSize)) : QVariant();
    case Data:
        return dataData(app, role);
    case LastUsed:
        return lastUsedData(app, role);
    default:
        return {};
    }
}

QVariant AppsModel::nameData(const InstalledApp& app, std::size_t source, int role) const {
    switch (role) {
    case Qt::DisplayRole:
        return utf8(app.name);
    case Qt::DecorationRole: {
        // m_icons is mutable so this const method can cache; source indexes the slot setApps made
        // for this row.
        std::optional<QIcon>& icon = m_icons[source];
        if (!icon) {
            icon = FileIcon::icon(app.path, FileIcon::Kind::Folder);
        }
        return *icon;
    }
    case Qt::FontRole:
        return Typography::font(TextStyle::Body, FontWeight::Medium);
    case DetailRole:
        return caption(app);
    case MarkColorRole:
        // The running mark and tooltip are read from the tracker on each draw, so runningChanged
        // only has to repaint.
        return m_running.isRunning(app) ? QVariant(Theme::safe()) : QVariant();
    case Qt::ToolTipRole:
        return m_running.isRunning(app) ? QVariant(tr("Running")) : QVariant();
    case Qt::AccessibleDescriptionRole: {
        // What the row shows under and beside the name.
        QStringList parts{caption(app)};
        if (m_running.isRunning(app)) {
            parts << tr("Running");
        }
        // Drops an empty caption so a running app without one reads "Running" rather than " ·
        // Running".
        parts.removeAll(QString());
        return parts.join(QStringLiteral(" · "));
    }
    default:
        return {};
    }
}

// "—" without data; orange where the data outweigh the bundle.
QVariant AppsModel::dataData(const InstalledApp& app, int role) const {
    const std::int64_t related = app.relatedSize();
    switch (role) {
    case Qt::DisplayRole:
        // A related size below 1 byte shows a dash instead of a size.
        return related < 1 ? QStringLiteral("—") : byteText(related);
    case Qt::ForegroundRole:
        // An app with 100 MB in its bundle and 150 MB of data gets the caution color; 100 MB of
        // each does not.
        return related > app.appSize ? QVariant(Theme::caution()) : QVariant();
    default:
        return {};
    }
}

QVariant AppsModel::lastUsedData(const InstalledApp& app, int role) const {
    if (role != Qt::DisplayRole) {
        return {};
    }
    // A known date is shown relative to the model's clock; an app without one gets a fixed text.
    return app.lastUsed ? utf8(relativeText(*app.lastUsed, m_clock)) : tr("Never / unknown");
}

void AppsModel::runningChanged() {
    // Only the name column depends on the running state. With no rows, index(rowCount() - 1, Name)
    // would be invalid, hence the guard.
    if (rowCount() > 0) {
        emit dataChanged(index(0, Name), index(rowCount() - 1, Name));
    }
}

} // namespace dorvale
