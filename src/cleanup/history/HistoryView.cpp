/*
 * The history page: a header with a Clear History button, then a stack of a save-failure line, a
 * restore-failure line and the failures card, then a table over a HistoryModel. The page never
 * edits the history itself. Clearing and restoring go to AppState, and historyChanged brings every
 * change back through refresh, which reloads the model, the button and the save-failure line.
 * failuresChanged feeds the card. Each restore's first reason is shown here because the restore is
 * requested silently.
 */
#include "cleanup/history/HistoryView.hpp"

#include "app/AppState.hpp"
#include "app/PathText.hpp"
#include "cleanup/FailuresCard.hpp"
#include "cleanup/history/HistoryCells.hpp"
#include "cleanup/history/HistoryModel.hpp"
#include "platform/Paths.hpp"
#include "style/Theme.hpp"
#include "widgets/CellDelegate.hpp"
#include "widgets/ListTable.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/SymbolNote.hpp"

#include <QPushButton>
#include <QVBoxLayout>

#include <array>

namespace dorvale {

namespace {

constexpr int stackSpacing = Theme::Space::medium + 2;

// Least and preferred widths of the columns; the item takes what is left.
constexpr std::array<ListTable::Width, 5> columnWidths = {{
    {150, 150}, // Date
    {260, 420}, // Item
    {70, 90},   // Size
    {80, 90},   // Method
    {90, 90},   // Restore
}};

} // namespace

// Members are built in the header's declaration order, so m_model exists before makeTable reads it
// for m_table; keep m_table declared after m_model. The notes and the card are made without a
// parent and get one once this page's layout holds them.
HistoryView::HistoryView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new HistoryModel(state.services().locations, this))
    , m_clear(new QPushButton(tr("Clear History")))
    , m_saveFailure(
          new SymbolNote(QStringLiteral("exclamationmark.triangle.fill"), {}, TextStyle::Callout))
    , m_restoreFailure(
          new SymbolNote(QStringLiteral("exclamationmark.triangle.fill"), {}, TextStyle::Callout))
    , m_failures(new FailuresCard(state.services().locations))
    , m_table(makeTable()) {
    setObjectName(QStringLiteral("historyView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(stackSpacing);
    auto* header = new PageHeader(tr("History"),
                                  tr("Everything Dorvale has deleted. Anything still in the Trash "
                                     "can be restored to its original location."));
    header->setContentsMargins(Theme::Space::page, Theme::Space::page, Theme::Space::page, 0);
    m_clear->setObjectName(QStringLiteral("clearHistoryButton"));
    header->addTrailingWidget(m_clear);
    layout->addWidget(header);
    auto* failures = new QVBoxLayout;
    failures->setContentsMargins(Theme::Space::page, 0, Theme::Space::page, 0);
    failures->setSpacing(stackSpacing);
    m_saveFailure->setObjectName(QStringLiteral("historySaveFailure"));
    m_restoreFailure->setObjectName(QStringLiteral("historyRestoreFailure"));
    // The restore line stays hidden until a restore fails; the refresh at the end decides whether
    // the save line shows.
    m_restoreFailure->hide();
    failures->addWidget(m_saveFailure);
    failures->addWidget(m_restoreFailure);
    failures->addWidget(m_failures);
    layout->addLayout(failures);
    auto* table = new QVBoxLayout;
    table->setContentsMargins(Theme::Space::page, 0, Theme::Space::page, Theme::Space::page);
    table->addWidget(m_table);
    // Stretch 1 gives the table all spare height, while the header and failure lines keep their
    // natural size.
    layout->addLayout(table, 1);

    // Clearing only asks the state; the table empties when historyChanged calls refresh.
    connect(m_clear, &QPushButton::clicked, this, [this] { m_state.clearHistory(); });
    connect(&m_state, &AppState::historyChanged, this, &HistoryView::refresh);
    connect(&m_state, &AppState::failuresChanged, this,
            [this] { m_failures->setFailures(m_state.failures()); });
    // Signals report only later changes, so the card and the page are filled once by hand here.
    m_failures->setFailures(m_state.failures());
    refresh();
}

ListTable* HistoryView::makeTable() {
    // The Item column is named as the one that takes the width left over, and rows are as tall as
    // NameDelegate needs for this page's font.
    auto* table = new ListTable(*m_model, {columnWidths.begin(), columnWidths.end()},
                                HistoryModel::Item, NameDelegate::rowHeight(font()));
    table->setObjectName(QStringLiteral("historyTable"));
    table->setAccessibleName(tr("Deleted items"));
    table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table->setItemDelegateForColumn(HistoryModel::Item, new NameDelegate(table));
    for (const int column : {HistoryModel::Date, HistoryModel::Size, HistoryModel::Method}) {
        table->setItemDelegateForColumn(column, new FigureDelegate(table));
    }
    auto* restore = new CellButtonDelegate(table);
    table->setItemDelegateForColumn(HistoryModel::Restore, restore);
    connect(restore, &CellButtonDelegate::clicked, this, &HistoryView::restoreRow);
    // Activation, as from the keyboard, restores only on the Restore column, so it and a click on
    // the cell button reach the same restoreRow.
    connect(table, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        if (index.column() == HistoryModel::Restore) {
            restoreRow(index.row());
        }
    });
    return table;
}

void HistoryView::restoreRow(int row) {
    // A stale or invalid row, such as -1, is ignored.
    if (row < 0 || row >= m_model->rowCount()) {
        return;
    }
    // Held by value, so its path is still there for the message even if the restore makes the
    // model reload.
    const HistoryEntry entry = m_model->rowAt(row);
    const AppState::RestoreOutcome outcome =
        m_state.restore({entry.id}, AppState::RestoreFeedback::Silent);
    if (outcome.firstReason) {
        m_restoreFailure->setText(
            tr("“%1” wasn’t restored. %2")
                .arg(pathText(lastComponent(entry.originalPath)), *outcome.firstReason));
    }
    // Tied to this restore's outcome, so a success hides the line an earlier failure left.
    m_restoreFailure->setVisible(outcome.firstReason.has_value());
    // A restore that failed changes no entry, but what lies in the Trash may have changed.
    if (outcome.restored == 0) {
        refresh();
    }
}

void HistoryView::showEvent(QShowEvent* event) {
    // The Trash may have been emptied, or an original place taken, while the page was away.
    refresh();
    QWidget::showEvent(event);
}

void HistoryView::refresh() {
    const DeletionHistory& history = m_state.history();
    m_model->setEntries(history.entries());
    m_clear->setEnabled(!history.entries().empty());
    const auto& failure = history.saveFailure();
    if (failure) {
        m_saveFailure->setText(tr("Deletion history couldn't be saved: %1")
                                   .arg(QString::fromStdString(failure->reason())));
    }
    // Visibility follows the optional, so a later save that works hides the line; stale text is
    // only ever hidden.
    m_saveFailure->setVisible(failure.has_value());
}

} // namespace dorvale
