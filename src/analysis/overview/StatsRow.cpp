/*
 * Builds the overview's row of four stat tiles laid out side by side with equal stretch. The used,
 * free and purgeable tiles follow `AppState::volume()` and are refreshed by `showVolume` on every
 * `volumeChanged`. The scanned tile is filled once from the scan when the row is built and never
 * changes afterwards. The constructor calls `showVolume` itself so the tiles match the current
 * volume before any signal arrives.
 */
#include "analysis/overview/StatsRow.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "platform/Formatters.hpp"
#include "platform/SaturatingSum.hpp"
#include "widgets/StatTile.hpp"

#include <QHBoxLayout>

#include <algorithm>

namespace dorvale {

namespace {

// Negative figures are shown as zero rather than passed to `byteText`.
QString clampedBytes(std::int64_t bytes) {
    return byteText(std::max<std::int64_t>(0, bytes));
}

// When any folder could not be read, the caption counts only those; for example, 1200 folders with
// 3 unreadable gives "3 folders without access". Otherwise it counts every folder.
QString foldersCaption(const ScanResult& scan) {
    if (scan.unreadableDirectories < 1) {
        return StatsRow::tr("%Ln folders", nullptr, pluralCount(scan.totalDirectories));
    }
    return StatsRow::tr("%Ln folders without access", nullptr,
                        pluralCount(scan.unreadableDirectories));
}

} // namespace

// The scanned tile's value is the root node's size, or 0 when the scan has no root; its caption
// comes from `foldersCaption`.
StatsRow::StatsRow(AppState& state, const ScanResult& scan, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_used(new StatTile(tr("Used"), {}, QString(), QStringLiteral("internaldrive.fill"),
                          Theme::accent()))
    , m_free(new StatTile(tr("Free"), {}, tr("Available right now"),
                          QStringLiteral("checkmark.circle.fill"), Theme::safe()))
    , m_purgeable(
          new StatTile(tr("Purgeable"), {},
                       tr("macOS frees this on its own when needed (iCloud copies, caches)"),
                       QStringLiteral("icloud.and.arrow.down.fill"), Theme::accentSecondary()))
    , m_scanned(new StatTile(tr("Scanned"), clampedBytes(scan.root ? scan.root->size() : 0),
                             foldersCaption(scan), QStringLiteral("magnifyingglass"),
                             Theme::caution())) {
    setObjectName(QStringLiteral("statsRow"));
    m_used->setObjectName(QStringLiteral("usedTile"));
    m_free->setObjectName(QStringLiteral("freeTile"));
    m_purgeable->setObjectName(QStringLiteral("purgeableTile"));
    m_scanned->setObjectName(QStringLiteral("scannedTile"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::medium);
    // A stretch of 1 on each tile gives all four an equal share of the row's width.
    for (StatTile* tile : {m_used, m_free, m_purgeable, m_scanned}) {
        layout->addWidget(tile, 1);
    }
    showVolume();
    connect(&m_state, &AppState::volumeChanged, this, &StatsRow::showVolume);
}

// The used space is the volume's own figure, as `df` shows it. Purgeable space is what the
// system frees on its own beyond what is available; a system that purges nothing, as this
// one, has no such figure, and the tile is not shown.
void StatsRow::showVolume() {
    const std::optional<VolumeInfo>& volume = m_state.volume();
    // Purgeable space is `availableForImportantUsage - available`, summed with saturation so
    // extreme values cannot overflow. For example, 50 GB against 40 GB gives 10 GB. Without a
    // volume it is 0, which hides the tile.
    const std::int64_t purgeable =
        volume ? saturatingSum(volume->availableForImportantUsage, -volume->available) : 0;
    // Visibility is set before the early return, so a volume that disappears hides the used and
    // free tiles.
    m_used->setVisible(volume.has_value());
    m_free->setVisible(volume.has_value());
    m_purgeable->setVisible(purgeable > 0);
    if (!volume) {
        return;
    }
    m_used->setValue(clampedBytes(volume->used));
    // The caption pairs the volume's total with the used share that `percentText` derives from
    // used and total.
    m_used->setCaption(tr("of %1 · %2")
                           .arg(clampedBytes(volume->total),
                                QString::fromStdString(percentText(volume->used, volume->total))));
    m_free->setValue(clampedBytes(volume->available));
    m_purgeable->setValue(clampedBytes(purgeable));
}

} // namespace dorvale
