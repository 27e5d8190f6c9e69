/*
 * Builds the duplicates page around a `ScanPage`, whose body is a stack of comparing, idle and
 * results pages that `makeBody` makes for the current scan. `m_body`, `m_progress`, `m_summary`
 * and `m_list` point into that body and are touched only while `m_page->content()` is non-null.
 * `rebuild` reloads the model from `AppState` whenever the scan or the duplicates change. It then
 * calls `showState`, which picks the body page and the progress value, and `updateSelectionBar`,
 * which totals the ticks. A delete is stopped by `refuseWholeGroups`; otherwise the ticked files
 * go to `planDeletion` with the copies that stay.
 */
#include "cleanup/duplicates/DuplicatesView.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PlanItem.hpp"
#include "cleanup/duplicates/DuplicateRowDelegate.hpp"
#include "cleanup/duplicates/DuplicatesModel.hpp"
#include "common/NodePlan.hpp"
#include "common/RevealInFileManager.hpp"
#include "common/ScanPage.hpp"
#include "common/ScanPrompt.hpp"
#include "style/Theme.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/EmptyState.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PageMargins.hpp"
#include "widgets/RowMenu.hpp"
#include "widgets/SectionedList.hpp"
#include "widgets/SelectionBar.hpp"

#include <QHBoxLayout>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>

namespace dorvale {

namespace {

// The pages of the body, in the order their conditions are tried.
enum Body : int { Comparing, Idle, Results };

// A progress fraction from 0 to 1 is scaled to these steps; for example, 0.4567 becomes 457.
constexpr int progressSteps = 1000;
constexpr int progressWidth = 320;

} // namespace

// Members are initialized in declaration order, and `m_page` comes last. `makeHeader` and
// `makeBody` use `m_find`, `m_model` and `m_selectionBar`, so those must already exist when the
// page is made.
DuplicatesView::DuplicatesView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new DuplicatesModel(state.services().locations, this))
    , m_find(new IconButton(QStringLiteral("magnifyingglass"), tr("Find Duplicates")))
    , m_selectionBar(new SelectionBar(tr("Delete…")))
    , m_page(new ScanPage(state, *ScanPrompt::textsFor(AppSection::Duplicates),
                          [this](const std::shared_ptr<const ScanResult>&) { return makeBody(); },
                          {.header = makeHeader()})) {
    setObjectName(QStringLiteral("duplicatesView"));
    m_page->setObjectName(QStringLiteral("duplicatesPage"));
    m_page->prompt()->setObjectName(QStringLiteral("duplicatesPrompt"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_page, 1);
    m_selectionBar->setObjectName(QStringLiteral("selectionBar"));
    layout->addWidget(m_selectionBar);

    connect(m_find, &QAbstractButton::clicked, this, &DuplicatesView::findDuplicates);
    // Clearing goes through the model's selection, which reports the change back as
    // `selectionChanged` through the callback the model gave it.
    connect(m_selectionBar, &SelectionBar::clearRequested, this,
            [this] { m_model->selection().clear(); });
    connect(m_selectionBar, &SelectionBar::actionRequested, this, &DuplicatesView::deleteSelection);
    connect(m_model, &DuplicatesModel::selectionChanged, this, &DuplicatesView::updateSelectionBar);
    // A node of a replaced scan may share its address with a file of the new one. The page
    // made the new body first: it was told before this view.
    connect(&m_state, &AppState::scanChanged, this, [this] {
        m_model->selection().clear();
        rebuild();
    });
    // A deletion takes its files out of the groups and announces them changed.
    connect(&m_state, &AppState::duplicatesChanged, this, &DuplicatesView::rebuild);
    // Progress changes only switch the body page and move the bar; the groups are not reloaded.
    connect(&m_state, &AppState::duplicatesProgressChanged, this, &DuplicatesView::showState);
    // Shows whatever scan and duplicates the state already holds when the view is created.
    rebuild();
}

QWidget* DuplicatesView::makeHeader() {
    auto* header = new PageHeader(tr("Duplicates"),
                                  tr("Byte-for-byte identical files (SHA-256). Files under 1 MB "
                                     "are not compared. The oldest copy is suggested as the one "
                                     "to keep."));
    header->setContentsMargins(pageMargins(PageEdges::All));
    m_find->setObjectName(QStringLiteral("findDuplicatesButton"));
    m_find->setLabel(tr("Find Duplicates"));
    header->addTrailingWidget(m_find);
    return header;
}

QWidget* DuplicatesView::makeBody() {
    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("duplicatesBody"));
    // Pages are inserted in enum order, so each page's index equals its `Body` value, and
    // `setCurrentIndex(Comparing)` and the others pick the right page.
    m_body->insertWidget(Comparing, makeComparing());
    auto* idle =
        new EmptyState(QStringLiteral("doc.on.doc"), tr("Click “Find Duplicates” to get started."));
    idle->setObjectName(QStringLiteral("duplicatesIdle"));
    m_body->insertWidget(Idle, idle);
    m_body->insertWidget(Results, makeResults());
    return m_body;
}

QWidget* DuplicatesView::makeComparing() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("duplicatesComparing"));
    auto* layout = new QVBoxLayout(page);
    layout->addStretch(1);
    auto* label = new ElidedLabel(tr("Comparing contents…"));
    label->setObjectName(QStringLiteral("comparingLabel"));
    m_progress = new QProgressBar;
    m_progress->setObjectName(QStringLiteral("comparingProgress"));
    m_progress->setRange(0, progressSteps);
    m_progress->setTextVisible(false);
    // The bar shows no text, so it takes the label's words as its accessible name.
    m_progress->setAccessibleName(label->text());
    auto* column = new QVBoxLayout;
    column->setSpacing(Theme::Space::tight);
    column->addWidget(label);
    column->addWidget(m_progress);
    auto* box = new QWidget;
    box->setLayout(column);
    box->setFixedWidth(progressWidth);
    layout->addWidget(box, 0, Qt::AlignHCenter);
    layout->addStretch(1);
    return page;
}

QWidget* DuplicatesView::makeResults() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("duplicatesResults"));
    auto* layout = new QVBoxLayout(page);
    // The list's rows are inset by the kit's margin, so their texts line up with the summary.
    const int inset = Theme::Space::page - Theme::Space::small;
    layout->setContentsMargins(inset, 0, inset, 0);
    layout->setSpacing(Theme::Space::small);
    auto* summary = new QHBoxLayout;
    // The summary's own small margins add to the layout inset, so its text starts at
    // `Theme::Space::page` from the edge, the same as the row texts.
    summary->setContentsMargins(Theme::Space::small, 0, Theme::Space::small, 0);
    m_summary = new ElidedLabel;
    m_summary->setObjectName(QStringLiteral("duplicatesSummary"));
    m_summary->setTextStyle(TextStyle::Headline);
    summary->addWidget(m_summary, 1);
    auto* selectAll = new QPushButton(tr("Select All Copies"));
    selectAll->setObjectName(QStringLiteral("selectAllCopiesButton"));
    connect(selectAll, &QPushButton::clicked, m_model, &DuplicatesModel::selectAllCopies);
    summary->addWidget(selectAll);
    layout->addLayout(summary);

    m_list = new SectionedList;
    m_list->setObjectName(QStringLiteral("duplicatesList"));
    m_list->setAccessibleName(tr("Duplicate groups"));
    m_list->setItemDelegate(new DuplicateRowDelegate(m_list));
    // Uniform heights hold because the delegate gives every row the same height.
    m_list->setUniformRowHeights(true);
    m_list->setAlternatingRowColors(true);
    // Sections cannot be collapsed; `rebuild` expands them all after each reload.
    m_list->setItemsExpandable(false);
    m_list->setModel(m_model);
    // Only file rows get a menu; for headers and the count row, `fileAt` gives null and
    // `populateRowMenu` adds nothing.
    attachIndexMenu(*m_list, [this](QMenu& menu, const QModelIndex& index) {
        populateRowMenu(menu, m_model->fileAt(index));
    });
    m_selectionBar->takeDeleteKeyOf(*m_list);
    layout->addWidget(m_list, 1);
    return page;
}

void DuplicatesView::findDuplicates() {
    // The search is started first and the ticks are cleared after, so no earlier tick carries over
    // to the new groups.
    m_state.findDuplicates();
    m_model->selection().clear();
}

void DuplicatesView::deleteSelection() {
    // If any group is fully ticked, nothing is deleted; that group shows its note and every tick
    // stays.
    if (m_model->refuseWholeGroups()) {
        return;
    }
    std::vector<PlanCandidate> items;
    for (const DuplicateGroup& group : m_model->groups()) {
        // Each copy carries the copies that stay, as the search read them: the run removes
        // none of the group's copies unless those are still that content.
        std::vector<KeptCopy> kept;
        std::vector<const FileNode*> chosen;
        // A ticked file is chosen. An unticked file goes into `kept` only if the search recorded a
        // version for it; an unticked file with no version is in neither list.
        for (const FileNode* file : group.files) {
            const auto version = group.versions.find(file);
            if (m_model->selection().contains(file)) {
                chosen.push_back(file);
            } else if (version != group.versions.end()) {
                kept.push_back({.path = file->path(), .version = version->second});
            }
        }
        // Every chosen copy of a group carries the same full list of kept copies.
        for (PlanCandidate& item : nodeCandidates(chosen)) {
            item.keptCopies = kept;
            items.push_back(std::move(item));
        }
    }
    m_state.planDeletion(tr("Delete Duplicate Copies"), std::move(items));
}

void DuplicatesView::populateRowMenu(QMenu& menu, const FileNode* file) {
    if (file == nullptr) {
        return;
    }
    addRevealAction(menu, m_state.services().workspace, file->path());
}

void DuplicatesView::rebuild() {
    m_model->setGroups(m_state.scan(), m_state.duplicates());
    // Without a body there is no list or summary to update; only the model is refreshed.
    if (m_page->content() != nullptr) {
        m_list->expandAll();
        // The summary counts the shown groups and sums their reclaimable bytes, so groups dropped
        // for too few live files are not counted.
        const auto groups = static_cast<qint64>(m_model->groups().size());
        m_summary->setText(tr("%n groups · %1 recoverable", nullptr, pluralCount(groups))
                               .arg(byteText(m_model->recoverable())));
    }
    showState();
    updateSelectionBar();
}

void DuplicatesView::showState() {
    const bool scanned = m_state.scan() != nullptr;
    const std::optional<double>& progress = m_state.duplicatesProgress();
    // The find button is shown only once a scan exists, and it is disabled while a search reports
    // progress.
    m_find->setVisible(scanned);
    m_find->setEnabled(!progress.has_value());
    if (m_page->content() == nullptr) {
        return;
    }
    if (progress) {
        // The value is clamped before scaling, so a fraction of 1.2 still sets the bar to 1000.
        m_progress->setValue(
            static_cast<int>(std::lround(std::clamp(*progress, 0.0, 1.0) * progressSteps)));
        m_body->setCurrentIndex(Comparing);
    } else {
        // With no progress and no groups, the idle page shows, including after a search that found
        // nothing.
        m_body->setCurrentIndex(m_model->groups().empty() ? Idle : Results);
    }
}

void DuplicatesView::updateSelectionBar() {
    std::int64_t size = 0;
    // `selectedFiles` counts only listed ticks, so the sizes of nodes that are no longer shown are
    // not added.
    const std::vector<const FileNode*> files = m_model->selectedFiles();
    for (const FileNode* file : files) {
        size += file->size();
    }
    m_selectionBar->setSelection(static_cast<std::int64_t>(files.size()), size);
}

} // namespace dorvale
