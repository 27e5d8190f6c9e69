/*
 * Builds the junk page: a header with Scan Again, a stacked body that shows either a searching
 * spinner or the sectioned list, and a selection bar at the foot. The view reads the findings and
 * the loading flag from the shared AppState and pushes them into its JunkModel whenever AppState
 * signals a change. The model's selection feeds the bar, and the bar's action hands the checked
 * items to requestJunkDeletion. Open rules are remembered here by key in m_expanded, filled from
 * the list's expanded and collapsed signals and reapplied after each new set of junk.
 */
#include "cleanup/junk/JunkView.hpp"

#include "app/AppState.hpp"
#include "cleanup/junk/JunkGroups.hpp"
#include "cleanup/junk/JunkModel.hpp"
#include "cleanup/junk/JunkPlan.hpp"
#include "cleanup/junk/JunkRowDelegate.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "widgets/LoadingState.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/RowMenu.hpp"
#include "widgets/SectionedList.hpp"
#include "widgets/SelectionBar.hpp"

#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace dorvale {

namespace {

// Positions of the two pages in m_body; makeBody inserts the widgets at these indexes and
// showLoading switches by them.
enum BodyPage { SearchingPage, ListPage };

// A rule's key from the model's KeyRole, kept instead of the index itself so open rules can be
// found again in a reloaded model.
std::string keyOf(const QModelIndex& index) {
    return index.data(JunkModel::KeyRole).toByteArray().toStdString();
}

} // namespace

// m_model is created in the initializer list because makeBody, called below, sets it on the list.
JunkView::JunkView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new JunkModel(state.services().locations, this)) {
    setObjectName(QStringLiteral("junkView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(makeHeader());
    layout->addWidget(makeBody(), 1);
    m_selectionBar = new SelectionBar(tr("Clean…"));
    m_selectionBar->setObjectName(QStringLiteral("selectionBar"));
    layout->addWidget(m_selectionBar);
    connect(m_selectionBar, &SelectionBar::clearRequested, this,
            [this] { m_model->selection().clear(); });
    connect(m_selectionBar, &SelectionBar::actionRequested, this, &JunkView::cleanSelection);
    // Needs m_list, so it must come after makeBody.
    m_selectionBar->takeDeleteKeyOf(*m_list);
    connect(m_model, &JunkModel::selectionChanged, this, &JunkView::showSelection);
    connect(&m_state, &AppState::junkChanged, this, &JunkView::showJunk);
    connect(&m_state, &AppState::junkLoadingChanged, this, &JunkView::showLoading);
    // On a revision change, prune drops ticks of items the model no longer holds.
    connect(&m_state, &AppState::revisionChanged, this, [this] { m_model->selection().prune(); });
    // Fills the page from whatever junk AppState already holds, and sets the body page and the
    // button state.
    showJunk();
}

QWidget* JunkView::makeHeader() {
    auto* header = new PageHeader(tr("Junk"), tr("Everything Quick Clean checks, item by item."));
    header->setContentsMargins(Theme::Space::page, Theme::Space::page, Theme::Space::page,
                               Theme::Space::page);
    m_scanAgain =
        new QPushButton(Symbols::icon(QStringLiteral("arrow.clockwise")), tr("Scan Again"));
    m_scanAgain->setObjectName(QStringLiteral("scanAgainButton"));
    m_scanAgain->setProperty("symbol", QStringLiteral("arrow.clockwise"));
    connect(m_scanAgain, &QPushButton::clicked, this, [this] { m_state.loadJunk(); });
    header->addTrailingWidget(m_scanAgain);
    return header;
}

QWidget* JunkView::makeBody() {
    auto* searching = new LoadingState(tr("Searching…"));
    searching->setObjectName(QStringLiteral("searchingState"));

    m_list = new SectionedList;
    m_list->setObjectName(QStringLiteral("junkList"));
    m_list->setAccessibleName(tr("Junk"));
    auto* delegate = new JunkRowDelegate(m_list);
    m_list->setItemDelegate(delegate);
    m_list->setModel(m_model);
    // Opening and closing a rule is left to the delegate's ruleClicked signal.
    m_list->setExpandsOnDoubleClick(false);
    m_list->keepSectionsOpen();
    m_list->setContentsMargins(Theme::Space::page - Theme::Space::small, 0,
                               Theme::Space::page - Theme::Space::small, 0);
    // Toggles the rule; the resulting expanded or collapsed signal records the change in
    // m_expanded through trackOpening.
    connect(delegate, &JunkRowDelegate::ruleClicked, this, [this](const QModelIndex& index) {
        m_list->setExpanded(index, !m_list->isExpanded(index));
    });
    connect(m_list, &QTreeView::expanded, this,
            [this](const QModelIndex& index) { trackOpening(index, true); });
    connect(m_list, &QTreeView::collapsed, this,
            [this](const QModelIndex& index) { trackOpening(index, false); });
    // Only item rows get a menu entry; itemAt answers null for headers and rules, which leaves the
    // menu empty.
    attachIndexMenu(*m_list, [this](QMenu& menu, const QModelIndex& index) {
        const JunkItem* item = m_model->itemAt(index);
        if (item == nullptr) {
            return;
        }
        QAction* reveal = menu.addAction(tr("Show in Finder"));
        reveal->setObjectName(QStringLiteral("revealAction"));
        // The item's id is captured by value, so the action holds no pointer into the model.
        connect(reveal, &QAction::triggered, &menu,
                [this, path = item->id] { m_state.services().workspace.reveal({path}); });
    });

    m_body = new QStackedWidget;
    m_body->setObjectName(QStringLiteral("junkBody"));
    m_body->insertWidget(SearchingPage, searching);
    m_body->insertWidget(ListPage, m_list);
    return m_body;
}

// Only the first show asks AppState for junk; later shows leave the findings as they are.
void JunkView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (m_appeared) {
        return;
    }
    m_appeared = true;
    m_state.ensureJunk();
}

// The order matters: rule indexes exist only after setJunk, and showLoading picks its page from
// the new junk.
void JunkView::showJunk() {
    m_model->setJunk(m_state.junk());
    reopenRules();
    showLoading();
    showSelection();
}

void JunkView::showLoading() {
    const bool loading = m_state.junkLoading();
    m_scanAgain->setEnabled(!loading);
    // While a search runs with findings already listed, the list stays; only a search with nothing
    // to list shows the spinner.
    m_body->setCurrentIndex(loading && !holdsJunk(m_state.junk()) ? SearchingPage : ListPage);
}

void JunkView::showSelection() {
    const CheckSelection<std::string>& selection = m_model->selection();
    m_selectionBar->setSelection(selection.count(), selection.bytes());
}

void JunkView::reopenRules() {
    for (const std::string& rule : m_expanded) {
        // A rule missing from the new junk gives an invalid index and is skipped, but stays in
        // m_expanded, so it reopens if a later scan finds it again.
        if (const QModelIndex index = m_model->ruleIndex(rule); index.isValid()) {
            m_list->expand(index);
        }
    }
}

void JunkView::trackOpening(const QModelIndex& index, bool open) {
    // Only rules are tracked; the sections are kept open by keepSectionsOpen.
    if (!JunkModel::isRule(index)) {
        return;
    }
    if (open) {
        m_expanded.insert(keyOf(index));
    } else {
        m_expanded.erase(keyOf(index));
    }
}

void JunkView::cleanSelection() {
    requestJunkDeletion(m_state, m_model->checkedItems());
}

} // namespace dorvale
