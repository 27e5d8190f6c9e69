/*
 * Builds the Login Items page: a header, a message line, and a stacked body that shows either a
 * loading placeholder or the sectioned list. load() and remove() run their work through
 * runInBackground, wrapped by afterHold with the m_beforeWork hook. Their completion lambdas
 * update the shared state (m_items, m_loads, m_removing, m_message) and then call refresh() to
 * bring the Refresh button, the body page and the delegate's Remove buttons in line. Every way of
 * acting on a row (delegate buttons, the accessibility actions, the context menu, the Delete key)
 * ends in runRowAction. The selected row's path is kept across reloads and reapplied by
 * reselect().
 */
#include "cleanup/loginitems/LoginItemsView.hpp"

#include "app/AppState.hpp"
#include "app/RunInBackground.hpp"
#include "cleanup/loginitems/LoginItemRowDelegate.hpp"
#include "cleanup/loginitems/LoginItemsModel.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/DeleteKey.hpp"
#include "widgets/HeldWork.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/LoadingState.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/RefreshButton.hpp"
#include "widgets/RowActions.hpp"
#include "widgets/RowMenu.hpp"
#include "widgets/SectionedList.hpp"
#include "widgets/SymbolIcon.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <unistd.h>

namespace dorvale {

LoginItemsView::LoginItemsView(AppState& state, QWidget* parent)
    : AmbientBackground(parent)
    , m_state(state)
    , m_body(new QStackedWidget)
    , m_loading(new LoadingState(tr("Reading launch agents…")))
    , m_model(new LoginItemsModel(this))
    , m_list(new SectionedList)
    , m_delegate(new LoginItemRowDelegate(m_list)) {
    setObjectName(QStringLiteral("loginItemsPage"));
    // Before anything asks for the list's accessible interface, which is kept once made.
    bindRowActions();
    m_list->setObjectName(QStringLiteral("loginItemsList"));
    m_list->setAccessibleName(tr("Login Items"));
    m_list->setAlternatingRowColors(true);
    m_list->setUniformRowHeights(false);
    // The delegate is parented to the list, so it goes away with the list.
    m_list->setItemDelegate(m_delegate);
    m_list->setModel(m_model);
    m_list->keepSectionsOpen();
    m_loading->setObjectName(QStringLiteral("loadingIndicator"));
    m_body->addWidget(m_list);
    m_body->addWidget(m_loading);
    // setModel installs the selection model this connects to, so the connect has to come after
    // setModel.
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &LoginItemsView::selectionChanged);

    m_messageLine = new QWidget;
    m_messageLine->setObjectName(QStringLiteral("messageLine"));
    auto* info = new SymbolIcon(QStringLiteral("info.circle"), 14);
    info->setTone(Tone::Secondary);
    m_messageText = new WrappingLabel;
    m_messageText->setObjectName(QStringLiteral("messageText"));
    m_messageText->setTextStyle(TextStyle::Callout);
    m_messageText->setTone(Tone::Secondary);
    auto* messageLayout = new QHBoxLayout(m_messageLine);
    messageLayout->setContentsMargins(Theme::Space::page, 0, Theme::Space::page, 0);
    messageLayout->setSpacing(Theme::Space::snug);
    messageLayout->addWidget(info, 0, Qt::AlignTop);
    messageLayout->addWidget(m_messageText, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, Theme::Space::page, 0, 0);
    layout->setSpacing(Theme::Space::medium);
    // makeHeader creates m_refresh, which refresh() dereferences, so the header has to be built
    // before the refresh() call below.
    layout->addWidget(makeHeader());
    layout->addWidget(m_messageLine);
    // The list is inset from the page's edges like the header above it.
    auto* body = new QVBoxLayout;
    body->setContentsMargins(Theme::Space::page, 0, Theme::Space::page, Theme::Space::page);
    body->addWidget(m_body);
    layout->addLayout(body, 1);
    // With no message yet this hides the message line. refresh() then chooses the loading page or
    // the list; no read has started at this point.
    showMessage();
    refresh();
}

QWidget* LoginItemsView::makeHeader() {
    auto* header =
        new PageHeader(tr("Login Items"),
                       tr("Background agents and daemons that start with your Mac. Removing one "
                          "stops it from launching; the app itself stays installed."));
    header->setObjectName(QStringLiteral("pageHeader"));
    header->setContentsMargins(Theme::Space::page, 0, Theme::Space::page, 0);
    auto* settings = new QPushButton(tr("Open Login Items Settings"));
    settings->setObjectName(QStringLiteral("loginSettingsButton"));
    settings->setAutoDefault(false);
    connect(settings, &QPushButton::clicked, this, [this] {
        LaunchItem::openLoginItemsSettings(m_state.services().locations,
                                           m_state.services().workspace);
    });
    m_refresh = makeRefreshButton();
    // Refresh calls load() directly. refresh() disables this button while any load is in flight,
    // and m_loads still counts loads that overlap, such as one started by a removal.
    connect(m_refresh, &QAbstractButton::clicked, this, &LoginItemsView::load);
    header->addTrailingWidget(settings);
    header->addTrailingWidget(m_refresh);
    return header;
}

void LoginItemsView::showEvent(QShowEvent* event) {
    AmbientBackground::showEvent(event);
    // Only a page with nothing listed and no read running starts one on show. A read that found no
    // items therefore reads again on every later show.
    if (m_items.empty() && !isLoading()) {
        load();
    }
}

void LoginItemsView::load() {
    // This is a count, not a flag: with a Refresh load and a post-removal load both running,
    // m_loads is 2. After the first finishes it is 1, so isLoading() stays true until the last one
    // ends.
    ++m_loads;
    refresh();
    // locations is copied into the worker's lambda, while workspace is captured by reference and
    // read on the worker.
    const Locations locations = m_state.services().locations;
    const Workspace& workspace = m_state.services().workspace;
    runInBackground(
        this,
        afterHold(m_beforeWork,
                  [locations, &workspace] { return LaunchItem::loadAll(locations, workspace); }),
        [this](std::vector<LaunchItem> items) {
            --m_loads;
            m_items = std::move(items);
            m_model->setItems(m_items);
            // The stored path is looked up in the rows just set, so the same item is selected
            // again when it is still listed.
            reselect();
            refresh();
            // Emitted after refresh(), so a listener sees the final button and body state.
            emit loaded();
        });
}

void LoginItemsView::remove(const LaunchItem& item) {
    if (m_removing) {
        // A second removal request while one is running is dropped; rowActions also stops offering
        // Remove in that state.
        return;
    }
    m_removing = true;
    // Passes m_removing to the delegate, which is how every row's Remove button is disabled during
    // the removal.
    refresh();
    const AppServices& services = m_state.services();
    const Locations locations = services.locations;
    const Trash& trash = services.deletionEngine.trash();
    const ProcessRunner& processes = services.processes;
    const AdministratorRunner& administrator = services.administrator;
    runInBackground(
        this,
        afterHold(m_beforeWork,
                  [item, uid = getuid(), locations, &trash, &processes, &administrator] {
                      return LaunchItem::remove(item, uid, locations, trash, processes,
                                                administrator);
                  }),
        [this, item](std::optional<std::string> failure) {
            // Cleared before load(), so the refresh() inside load() re-enables the Remove buttons.
            m_removing = false;
            // The outcome is shown as it came: a tool's own words are no translation key.
            m_message = failure ? QString::fromStdString(*failure) : removedMessage(item);
            showMessage();
            emit removed();
            // Reloads after success and after failure alike, so the rows show what is on disk
            // after the attempt.
            load();
        });
}

// What removing the item did. Taking away the user's entry that overrides a system one
// switches the system's back on, the opposite of what removing otherwise does.
QString LoginItemsView::removedMessage(const LaunchItem& item) {
    const QString name = LoginItemsModel::title(item);
    // The override case is checked first, so an overriding entry gets this message even when its
    // file is also trashed.
    if (item.overridesSystemEntry) {
        return tr("“%1” will start again at login, as the system’s own entry says. Your entry is "
                  "in the Trash.")
            .arg(name);
    }
    if (item.removalTrashesFile()) {
        return tr("“%1” won't start automatically any more. Its file is in the Trash.").arg(name);
    }
    return tr("“%1” won't start automatically any more.").arg(name);
}

void LoginItemsView::refresh() {
    m_refresh->setEnabled(!isLoading());
    // The loading placeholder appears only when nothing is listed yet. During a reload with rows
    // present the old rows stay on screen.
    m_body->setCurrentWidget(isLoading() && m_items.empty() ? m_loading : m_list);
    m_delegate->setRemoving(m_removing);
    // Repaints the rows so the delegate's new removing state shows at once.
    m_list->viewport()->update();
}

// Each row's buttons, also as the row's actions for assistive technology, in its menu, and
// by Delete.
void LoginItemsView::bindRowActions() {
    connect(m_delegate, &LoginItemRowDelegate::revealClicked, this,
            [this](const QModelIndex& index) { runRowAction(index, revealTitle()); });
    connect(m_delegate, &LoginItemRowDelegate::removeClicked, this,
            [this](const QModelIndex& index) { runRowAction(index, removeTitle()); });
    offerRowActions(
        *m_list, [this](const QModelIndex& index) { return rowActions(index); },
        [this](const QModelIndex& index, const QString& name) { runRowAction(index, name); });
    attachIndexMenu(*m_list, [this](QMenu& menu, const QModelIndex& index) {
        for (const QString& name : rowActions(index)) {
            QAction* action = menu.addAction(name);
            action->setObjectName(name == revealTitle() ? QStringLiteral("revealAction")
                                                        : QStringLiteral("removeAction"));
            connect(
                action, &QAction::triggered, &menu,
                [this, index = QPersistentModelIndex(index), name] { runRowAction(index, name); });
        }
    });
    // Delete acts on the current row. runRowAction ignores it when that row offers no Remove: a
    // protected item, a removal already running, or no item at the index.
    onDeleteKey(*m_list, [this] { runRowAction(m_list->currentIndex(), removeTitle()); });
}

QString LoginItemsView::revealTitle() {
    return tr("Show in Finder");
}

QString LoginItemsView::removeTitle() {
    return tr("Remove");
}

// Show for every item; Remove for one the system does not protect, while no removal runs.
QStringList LoginItemsView::rowActions(const QModelIndex& index) const {
    const LaunchItem* item = LoginItemsModel::itemAt(index);
    if (item == nullptr) {
        // An index with no item behind it offers no actions, and runRowAction rejects every name
        // for it.
        return {};
    }
    QStringList names{revealTitle()};
    if (!LoginItemsModel::isProtected(*item) && !m_removing) {
        names << removeTitle();
    }
    return names;
}

void LoginItemsView::runRowAction(const QModelIndex& index, const QString& name) {
    // Both sides of this comparison come from the same translated titles. Because of this check,
    // itemAt is known to be non-null below.
    if (!rowActions(index).contains(name)) {
        return;
    }
    // A copy: the removal reloads the list the item lives in.
    const LaunchItem item = *LoginItemsModel::itemAt(index);
    if (name == revealTitle()) {
        // Reveals the item's property list file.
        m_state.services().workspace.reveal({item.path});
    } else {
        remove(item);
    }
}

// Selects the entry of the path selected before the list was read again.
void LoginItemsView::reselect() {
    // Does nothing when no path was ever selected or the path is no longer listed, for example
    // after that item was removed.
    if (m_selection) {
        const QModelIndex selected = m_model->indexOfPath(*m_selection);
        if (selected.isValid()) {
            m_list->selectionModel()->select(selected, QItemSelectionModel::ClearAndSelect);
        }
    }
}

void LoginItemsView::selectionChanged() {
    const QModelIndexList selected = m_list->selectionModel()->selectedIndexes();
    // An empty selection leaves the stored path as it was, so the last chosen path outlives a
    // reload that clears the selection. When several indexes are selected, the first one's path is
    // kept.
    if (!selected.isEmpty()) {
        m_selection = selected.front().data(LoginItemsModel::PathRole).toByteArray().toStdString();
    }
}

void LoginItemsView::showMessage() {
    // The line stays hidden until the first removal finishes. After that it keeps the latest
    // outcome until another removal replaces it.
    m_messageLine->setVisible(m_message.has_value());
    m_messageText->setText(m_message.value_or(QString()));
}

} // namespace dorvale
