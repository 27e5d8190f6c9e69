/*
 * Explains what the system counts as System Data. The page shows summary tiles, a card of measured
 * components with size bars, and a card of local snapshots that can be deleted one by one. load
 * runs two background jobs, measuring and listing; m_loadJobsLeft counts them down, and the
 * snapshots are shown only after both finish. Deleting runs in the background, then the snapshots
 * are listed again and the volume is refreshed. m_loading and m_deleting gate the buttons through
 * refreshControls, and the summary is recomputed after each change.
 */
#include "cleanup/SystemDataView.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/RunInBackground.hpp"
#include "common/RevealInFileManager.hpp"
#include "inventory/ScanLookup.hpp"
#include "platform/Formatters.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/Card.hpp"
#include "widgets/Divider.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/HeldWork.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PageMargins.hpp"
#include "widgets/RefreshButton.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/StatTile.hpp"
#include "widgets/SymbolIcon.hpp"
#include "widgets/UsageBar.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include <algorithm>

namespace dorvale {

namespace {

// Inner padding shared by both cards.
constexpr int cardPadding = 18;
constexpr int sectionSpacing = 20;
constexpr int symbolColumn = 28;
// Dividers between component rows are drawn at this opacity so they stay fainter than the text.
constexpr qreal dividerOpacity = 0.4;

QLabel* heading(const QString& text) {
    auto* label = new QLabel(text);
    Typography::apply(*label, TextStyle::Headline);
    return label;
}

// Secondary-tone wrapping text, in caption style unless another style is given.
WrappingLabel* caption(const QString& text, TextStyle style = TextStyle::Caption) {
    auto* label = new WrappingLabel(text);
    label->setTextStyle(style);
    label->setTone(Tone::Secondary);
    return label;
}

// Empties a layout of rows, deleting their widgets later: a click on one of them may still
// be on its way.
void clearRows(QVBoxLayout& rows) {
    // Hiding takes each row off screen at once, since the widget's deletion waits for the event
    // loop. The layout item itself is deleted straight away.
    while (QLayoutItem* item = rows.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        }
        delete item;
    }
}

QWidget* fadedDivider() {
    QFrame* divider = makeDivider();
    // The effect is parented to the divider, so it goes away with it.
    auto* faded = new QGraphicsOpacityEffect(divider);
    faded->setOpacity(dividerOpacity);
    divider->setGraphicsEffect(faded);
    return divider;
}

QWidget* makeTitleLine(const SystemDataPart& part) {
    auto* title = new ElidedLabel(QString::fromStdString(part.title));
    title->setObjectName(QStringLiteral("partTitle"));
    title->setTextStyle(TextStyle::Callout, FontWeight::Semibold);
    auto* size = new ElidedLabel(byteText(part.size));
    size->setObjectName(QStringLiteral("partSize"));
    // Tabular digits give sizes with the same number of digits the same width in every row, and
    // the size is never elided.
    size->setTextStyle(TextStyle::Callout, FontWeight::Semibold, Digits::Tabular);
    size->setElideMode(Qt::ElideNone);
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addWidget(new RiskBadge(part.risk, BadgeForm::Compact));
    // The stretch keeps the title and badge at the left and pushes the size to the right edge.
    layout->addStretch(1);
    layout->addWidget(size);
    return line;
}

} // namespace

SystemDataView::SystemDataView(AppState& state, QWidget* parent)
    : AmbientBackground(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("systemDataPage"));
    auto* column = new QWidget;
    auto* layout = new QVBoxLayout(column);
    layout->setContentsMargins(pageMargins(PageEdges::All));
    layout->setSpacing(sectionSpacing);
    layout->addWidget(makeHeader());
    layout->addWidget(makeSummary());
    layout->addWidget(makeComponentsCard());
    layout->addWidget(makeSnapshotsCard());
    layout->addStretch();

    // The column scrolls only vertically. Neither the viewport nor the column fills its
    // background, so the ambient background shows through.
    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("systemDataScroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    scroll->viewport()->setAutoFillBackground(false);
    column->setAutoFillBackground(false);
    scroll->setWidget(column);
    auto* page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->addWidget(scroll);

    // Only the summary depends on the volume, so only the summary is redone when the volume
    // changes.
    connect(&m_state, &AppState::volumeChanged, this, &SystemDataView::showSummary);
    // Shows whatever is held before any load has run; the first load starts when the page is first
    // shown.
    showSummary();
    showParts();
    showSnapshots();
    refreshControls();
}

QWidget* SystemDataView::makeHeader() {
    auto* header = new PageHeader(tr("System Data"),
                                  tr("What macOS lumps together as “System Data” in Storage "
                                     "settings, explained piece by piece."));
    header->setObjectName(QStringLiteral("pageHeader"));
    m_refresh = makeRefreshButton();
    // Clicking refresh starts a load, and load ignores the click while one is already under way.
    connect(m_refresh, &QAbstractButton::clicked, this, &SystemDataView::load);
    header->addTrailingWidget(m_refresh);
    return header;
}

QWidget* SystemDataView::makeSummary() {
    // The tiles are created without values; showSummary fills them in.
    m_purgeable =
        new StatTile(tr("Purgeable"), {}, tr("macOS frees this on its own when space runs low."),
                     QStringLiteral("icloud.and.arrow.down.fill"), Theme::accentSecondary());
    m_purgeable->setObjectName(QStringLiteral("purgeableTile"));
    m_snapshotCount =
        new StatTile(tr("Local snapshots"), {}, tr("Time Machine copies kept on this disk."),
                     QStringLiteral("clock.arrow.circlepath"), Theme::caution());
    m_snapshotCount->setObjectName(QStringLiteral("snapshotsTile"));
    m_measured = new StatTile(tr("Measured here"), {}, tr("Sum of the components below."),
                              QStringLiteral("gearshape.2.fill"), Theme::graphite());
    m_measured->setObjectName(QStringLiteral("measuredTile"));
    m_summary = new QWidget;
    m_summary->setObjectName(QStringLiteral("summaryRow"));
    auto* layout = new QHBoxLayout(m_summary);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    // The three tiles share the row's width equally.
    for (StatTile* tile : {m_purgeable, m_snapshotCount, m_measured}) {
        layout->addWidget(tile, 1);
    }
    return m_summary;
}

Card* SystemDataView::makeComponentsCard() {
    auto* card = new Card(cardPadding);
    card->setObjectName(QStringLiteral("componentsCard"));
    QVBoxLayout* layout = card->contentLayout();
    layout->setSpacing(Theme::Space::medium);
    layout->addWidget(heading(tr("Components")));
    m_measuring = new QProgressBar;
    m_measuring->setObjectName(QStringLiteral("measuringIndicator"));
    // A range of 0 to 0 makes the bar an indeterminate busy indicator rather than a percentage.
    m_measuring->setRange(0, 0);
    m_measuring->setTextVisible(false);
    m_measuring->setAccessibleName(tr("Measuring"));
    layout->addWidget(m_measuring);
    // Component rows go into their own nested layout, so showParts can empty and refill it without
    // touching the heading or the indicator.
    m_partRows = new QVBoxLayout;
    m_partRows->setSpacing(Theme::Space::medium);
    layout->addLayout(m_partRows);
    return card;
}

Card* SystemDataView::makeSnapshotsCard() {
    auto* card = new Card(cardPadding);
    card->setObjectName(QStringLiteral("snapshotsCard"));
    QVBoxLayout* layout = card->contentLayout();
    layout->setSpacing(10);
    layout->addWidget(heading(tr("Time Machine local snapshots")));
    m_snapshotsNote = caption(
        tr("macOS keeps hourly snapshots on your disk while your backup drive is away and "
           "removes them automatically when space is needed or after 24 hours. Deleting one "
           "by hand frees its space right away; your backups on the external drive are not "
           "affected."));
    m_snapshotsNote->setObjectName(QStringLiteral("snapshotsNote"));
    layout->addWidget(m_snapshotsNote);
    // Empty at first; showSnapshots sets its text and shows it only while a deletion failure is
    // held.
    m_message = caption({});
    m_message->setObjectName(QStringLiteral("snapshotMessage"));
    m_message->setColor(Theme::caution());
    layout->addWidget(m_message);
    m_noSnapshots = caption(tr("No local snapshots on this disk."), TextStyle::Callout);
    m_noSnapshots->setObjectName(QStringLiteral("noSnapshotsText"));
    layout->addWidget(m_noSnapshots);
    // Snapshot rows get their own layout so showSnapshots can rebuild them alone.
    m_snapshotRows = new QVBoxLayout;
    m_snapshotRows->setSpacing(Theme::Space::small);
    layout->addLayout(m_snapshotRows);
    return card;
}

QWidget* SystemDataView::makePartRow(const SystemDataPart& part, std::int64_t largest) {
    auto* symbol = new SymbolIcon(QString::fromStdString(part.symbol), 20);
    symbol->setAccentGradient(true);
    symbol->setFixedWidth(symbolColumn);
    auto* bar = new UsageBar;
    bar->setObjectName(QStringLiteral("partBar"));
    bar->setTint(Theme::accent());
    // The bar fills by size relative to largest: a 2 GB part against an 8 GB largest fills a
    // quarter. showParts never passes less than 1, so the division is always defined.
    bar->setFraction(static_cast<double>(part.size) / static_cast<double>(largest));
    bar->setAccessibleName(QString::fromStdString(part.title));
    auto* advice = caption(QString::fromStdString(part.advice));
    advice->setColor(Theme::accent());
    auto* text = new QVBoxLayout;
    text->setSpacing(Theme::Space::tight);
    text->addWidget(makeTitleLine(part));
    text->addWidget(bar);
    text->addWidget(caption(QString::fromStdString(part.explanation)));
    if (part.incomplete) {
        auto* unread = caption(tr("Some of it can only be read by an administrator: the size is "
                                  "what could be read."));
        unread->setObjectName(QStringLiteral("incompleteNote"));
        unread->setColor(Theme::caution());
        text->addWidget(unread);
    }
    text->addWidget(advice);

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("partRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::medium);
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addLayout(text, 1);
    // Only a part with a path gets a reveal button.
    if (part.path) {
        layout->addWidget(makeRevealButton(m_state.services().workspace, *part.path), 0,
                          Qt::AlignTop);
    }
    return row;
}

QWidget* SystemDataView::makeSnapshotRow(const LocalSnapshot& snapshot) {
    auto* symbol = new SymbolIcon(QStringLiteral("clock.arrow.circlepath"), 16);
    symbol->setTone(Tone::Secondary);
    auto* name = new ElidedLabel(
        QString::fromStdString(snapshot.date ? shortDateTimeText(*snapshot.date) : snapshot.name));
    name->setObjectName(QStringLiteral("snapshotName"));
    auto* remove = new QPushButton(tr("Delete…"));
    remove->setObjectName(QStringLiteral("deleteSnapshotButton"));
    remove->setAutoDefault(false);
    // Buttons made while a deletion is running start disabled, and refreshControls re-enables them
    // by object name afterwards.
    remove->setEnabled(!m_deleting);
    // The snapshot is captured by value, so the click handler keeps its own copy even after the
    // rows have been rebuilt.
    connect(remove, &QPushButton::clicked, this, [this, snapshot] { deleteSnapshot(snapshot); });

    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("snapshotRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(symbol);
    layout->addWidget(name, 1);
    layout->addWidget(remove);
    return row;
}

void SystemDataView::showEvent(QShowEvent* event) {
    AmbientBackground::showEvent(event);
    // Loads on show only while no parts are held and no load is running, so showing the page again
    // does not measure again once parts exist.
    if (m_parts.empty() && !m_loading) {
        load();
    }
}

// The sizes the last scan already knows, looked up here on the GUI thread, which owns the
// tree; the worker gets only the numbers.
ScannedPlaces SystemDataView::scannedSizes() const {
    // Holding the shared pointer keeps this scan alive through all the lookups, even if the state
    // moves on to a newer one.
    const std::shared_ptr<const ScanResult> scan = m_state.scan();
    const Locations& locations = m_state.services().locations;
    return SystemDataPart::lookUpSizes(locations, [&](const MatchingPath& path) -> const FileNode* {
        // Without a scan every lookup yields null.
        return scan ? nodeFromLastScan(*scan, path, locations.dataVolume) : nullptr;
    });
}

void SystemDataView::load() {
    if (m_loading) {
        return;
    }
    m_loading = true;
    // Two jobs run, measuring and listing, and whichever finishes second completes the load.
    m_loadJobsLeft = 2;
    // Clearing m_listed means finishLoadJob can only take a listing from this load.
    m_listed.reset();
    refreshControls();
    runInBackground(this,
                    afterHold(m_beforeWork,
                              [locations = m_state.services().locations, sizes = scannedSizes()] {
                                  return SystemDataPart::measure(locations, sizes);
                              }),
                    [this](std::vector<SystemDataPart> parts) {
                        // Parts are shown as soon as they arrive, without waiting for the listing.
                        m_parts = std::move(parts);
                        showParts();
                        finishLoadJob();
                    });
    listSnapshots([this](std::vector<LocalSnapshot> snapshots) {
        m_listed = std::move(snapshots);
        finishLoadJob();
    });
}

// The snapshots are shown once the pieces are: the listing usually ends first.
void SystemDataView::finishLoadJob() {
    // Counting down from 2, the first job to finish returns here and only the second goes on.
    if (--m_loadJobsLeft > 0) {
        return;
    }
    // Both jobs are done by now and the listing callback fills m_listed before it calls here, so
    // m_listed holds this load's snapshots.
    m_snapshots = std::move(*m_listed);
    m_listed.reset();
    m_loading = false;
    showSnapshots();
    refreshControls();
    emit loaded();
}

void SystemDataView::listSnapshots(std::function<void(std::vector<LocalSnapshot>)> then) {
    runInBackground(this,
                    afterHold(m_beforeWork,
                              [&processes = m_state.services().processes] {
                                  return LocalSnapshots::list(processes);
                              }),
                    std::move(then));
}

void SystemDataView::deleteSnapshot(const LocalSnapshot& snapshot) {
    // One deletion runs at a time; further clicks do nothing until the list has been fetched
    // again.
    if (m_deleting) {
        return;
    }
    m_deleting = true;
    refreshControls();
    runInBackground(this,
                    afterHold(m_beforeWork,
                              [snapshot, &administrator = m_state.services().administrator] {
                                  return LocalSnapshots::deleteSnapshot(snapshot, administrator);
                              }),
                    [this](std::optional<std::string> failure) {
                        // A failure text is kept for display, and a success clears any message
                        // left by an earlier failure.
                        m_snapshotMessage = failure
                                                ? std::optional(QString::fromStdString(*failure))
                                                : std::nullopt;
                        showSnapshots();
                        // Whether or not the deletion worked, the list is fetched again. Only
                        // after that is deleting cleared, the buttons re-enabled and the volume
                        // refreshed.
                        listSnapshots([this](std::vector<LocalSnapshot> snapshots) {
                            m_snapshots = std::move(snapshots);
                            m_deleting = false;
                            showSnapshots();
                            refreshControls();
                            m_state.refreshVolume();
                            emit snapshotDeleted();
                        });
                    });
}

void SystemDataView::showSummary() {
    const std::optional<VolumeInfo>& volume = m_state.volume();
    // The whole row of tiles stays hidden until the volume is known.
    m_summary->setVisible(volume.has_value());
    // A system that purges nothing on its own, as this one, has no purgeable figure to show.
    const std::int64_t purgeable =
        volume ? std::max<std::int64_t>(0, volume->availableForImportantUsage - volume->available)
               : 0;
    m_purgeable->setVisible(purgeable > 0);
    m_purgeable->setValue(byteText(purgeable));
    // The snapshot tile follows m_snapshots, which is why showSnapshots also redoes the summary.
    m_snapshotCount->setValue(QString::number(m_snapshots.size()));
    std::int64_t measured = 0;
    // The measured figure is the plain sum of the part sizes, so it stays 0 until the first
    // measurement arrives.
    for (const SystemDataPart& part : m_parts) {
        measured += part.size;
    }
    m_measured->setValue(byteText(measured));
}

void SystemDataView::showParts() {
    // Old rows are removed before new ones are added, so each call shows exactly the current
    // parts.
    clearRows(*m_partRows);
    const std::int64_t largest =
        std::max<std::int64_t>(m_parts.empty() ? 1 : m_parts.front().size, 1);
    for (const SystemDataPart& part : m_parts) {
        m_partRows->addWidget(makePartRow(part, largest));
        // Every row, the last one included, is followed by a faint divider.
        m_partRows->addWidget(fadedDivider());
    }
    showSummary();
}

void SystemDataView::showSnapshots() {
    m_message->setVisible(m_snapshotMessage.has_value());
    m_message->setText(m_snapshotMessage.value_or(QString()));
    // With no snapshots the explaining note is hidden and the one-line notice is shown in its
    // place.
    m_noSnapshots->setVisible(m_snapshots.empty());
    // Without snapshots the card says so in one line: there is nothing to explain or offer.
    m_snapshotsNote->setVisible(!m_snapshots.empty());
    clearRows(*m_snapshotRows);
    for (const LocalSnapshot& snapshot : m_snapshots) {
        m_snapshotRows->addWidget(makeSnapshotRow(snapshot));
    }
    showSummary();
}

void SystemDataView::refreshControls() {
    m_refresh->setEnabled(!m_loading);
    // The busy bar shows only while a load runs with no parts held yet, so a reload keeps the old
    // parts on screen without it.
    m_measuring->setVisible(m_loading && m_parts.empty());
    // Delete buttons are found by object name, because they are rebuilt whenever the snapshots are
    // shown and no pointers to them are kept.
    for (QPushButton* button : findChildren<QPushButton*>(QStringLiteral("deleteSnapshotButton"))) {
        button->setEnabled(!m_deleting);
    }
}

} // namespace dorvale
