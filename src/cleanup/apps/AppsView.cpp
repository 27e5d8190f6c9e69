/*
 * Builds the applications page: a header with a refresh button, a filter bar with a search field,
 * two checkboxes and a count-and-size summary, and a stack that shows a loading state, the table
 * with its inspector pane, or an empty state. Rows flow from AppState's app list through the
 * filter in showRows into the AppsModel. The selection is held as an app path in m_selection,
 * which PathSelection keeps in step with the table; updateInspector turns that path into an
 * AppInspector in the side pane by looking the app up in the full list. The running-apps tracker
 * feeds both the model's marks and the inspector's button.
 */
#include "cleanup/apps/AppsView.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "cleanup/apps/AppInspector.hpp"
#include "cleanup/apps/AppsModel.hpp"
#include "cleanup/apps/RunningApps.hpp"
#include "common/RevealInFileManager.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "widgets/CellDelegate.hpp"
#include "widgets/DeleteKey.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/EmptyState.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/ListTable.hpp"
#include "widgets/LoadingState.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PageMargins.hpp"
#include "widgets/RefreshButton.hpp"
#include "widgets/RowMenu.hpp"
#include "widgets/RowSelection.hpp"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QSplitter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace dorvale {

namespace {

constexpr int iconSize = 26;
constexpr int searchWidth = 260;
constexpr int paneLeast = 280;
constexpr int paneIdeal = 320;
constexpr int paneMost = 420;

// One pair of widths per column, in the model's Column order.
std::vector<ListTable::Width> columnWidths() {
    return {{220, 280}, {150, 190}, {70, 80}, {70, 80}, {100, 130}};
}

// The one selected application of the page, mirrored into the table: a click selects its
// row's application, and deselecting that row clears it. Rows that leave the list change
// nothing.
class PathSelection final : public RowSelection {
public:
    PathSelection(AppsModel& model, QItemSelectionModel& selection,
                  std::optional<std::string>& path)
        : RowSelection(model, selection)
        , m_model(model)
        , m_path(path) {}

protected:
    // A row counts as selected when its key equals the stored path; with no stored path no row is.
    [[nodiscard]] bool isRowSelected(int row) const override {
        return m_path && *m_path == m_model.keyAt(row);
    }
    // Deselecting clears the stored path only when the deselected row is the one it names, so
    // deselecting another row keeps the selection.
    void rowPicked(int row, bool selected) override {
        std::string path = m_model.keyAt(row);
        if (selected) {
            m_path = std::move(path);
        } else if (m_path == path) {
            m_path.reset();
        }
    }

private:
    const AppsModel& m_model;
    std::optional<std::string>& m_path;
};

// Case-insensitive substring test after converting the UTF-8 text to QString.
bool containsText(const std::string& text, const QString& query) {
    return QString::fromStdString(text).contains(query, Qt::CaseInsensitive);
}

QWidget* selectPrompt() {
    auto* prompt = new ElidedLabel(AppsView::tr("Select an app"));
    prompt->setObjectName(QStringLiteral("selectPrompt"));
    prompt->setTone(Tone::Secondary);
    prompt->setAlignment(Qt::AlignCenter);
    return prompt;
}

} // namespace

AppsView::AppsView(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_running(new RunningApps(state.services().workspace, this))
    , m_model(new AppsModel(state.services().clock, *m_running, this)) {
    setObjectName(QStringLiteral("appsView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, Theme::Space::page);
    layout->setSpacing(14);
    layout->addWidget(withPageMargins(makeHeader(), PageEdges::SidesAndTop));
    layout->addWidget(withPageMargins(makeFilterBar()));
    layout->addWidget(makeContent(), 1);
    connect(&m_state, &AppState::appsChanged, this, &AppsView::appsChanged);
    connect(&m_state, &AppState::appsLoadingChanged, this, &AppsView::showLoading);
    connect(m_running, &RunningApps::changed, this, &AppsView::updateInspector);
    // Each time the application becomes active the running list is read again, so marks and the
    // uninstall button follow apps started or quit meanwhile.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState active) {
                if (active == Qt::ApplicationActive) {
                    m_running->refresh();
                }
            });
    // Shows the apps the state already holds, and the matching loading or empty page, before
    // asking for a load; the refresh button calls loadApps with true, this call passes false.
    showRows();
    showLoading();
    m_running->refresh();
    m_state.loadApps(false);
}

bool AppsView::matches(const InstalledApp& app, const Filter& filter, Timestamp now) {
    if (filter.hideApple && app.isApple) {
        return false;
    }
    // With unusedOnly, an app is kept only when its last-use sort date lies before now minus
    // unusedAge.
    if (filter.unusedOnly && !(app.lastUsedSortDate() < now - unusedAge)) {
        return false;
    }
    // An empty query matches every app; otherwise the name or, failing that, the bundle identifier
    // must contain it, ignoring case, so "dit" matches a name "Editor".
    if (filter.query.isEmpty() || containsText(app.name, filter.query)) {
        return true;
    }
    return containsText(app.bundleID.value_or(std::string()), filter.query);
}

std::vector<InstalledApp> AppsView::visibleApps(std::span<const InstalledApp> apps,
                                                const Filter& filter, Timestamp now) {
    // Keeps the input order; the model's sort decides the order on screen.
    std::vector<InstalledApp> visible;
    std::copy_if(apps.begin(), apps.end(), std::back_inserter(visible),
                 [&](const InstalledApp& app) { return matches(app, filter, now); });
    return visible;
}

void AppsView::setFilter(Filter filter) {
    m_filter = std::move(filter);
    // setText does not emit textEdited, but each setChecked that changes a box emits toggled,
    // whose handler writes the same value back and calls showRows; the last showRows covers the
    // case where no box changed.
    m_search->setText(m_filter.query);
    m_hideApple->setChecked(m_filter.hideApple);
    m_unusedOnly->setChecked(m_filter.unusedOnly);
    showRows();
}

void AppsView::setSelection(std::optional<std::string> path) {
    m_selection = std::move(path);
    // The table's selection is set to match the new path before the pane is updated.
    m_rowSelection->mirror();
    updateInspector();
}

void AppsView::populateRowMenu(QMenu& menu, const std::vector<std::string>& paths) {
    std::optional<std::string> first;
    // Takes the first row, in the model's current order, whose key is among paths, so the menu
    // acts on one app even when several paths are given.
    for (int row = 0; row < m_model->rowCount() && !first; ++row) {
        if (std::find(paths.begin(), paths.end(), m_model->keyAt(row)) != paths.end()) {
            first = m_model->keyAt(row);
        }
    }
    const InstalledApp* app = first ? findApp(*first) : nullptr;
    if (app == nullptr) {
        return;
    }
    addRevealAction(menu, m_state.services().workspace, app->path);
    QAction* uninstall = menu.addAction(tr("Uninstall…"), this, [this, path = app->path] {
        // Looks the app up again when the action fires, since the list may have been replaced
        // after the menu opened; if the app is gone, nothing happens.
        if (const InstalledApp* live = findApp(path)) {
            m_state.uninstall(*live);
        }
    });
    uninstall->setObjectName(QStringLiteral("uninstallAction"));
    // Still listed, but disabled for an app with isApple set, as the inspector offers no button
    // for it.
    uninstall->setEnabled(!app->isApple);
}

QWidget* AppsView::makeHeader() {
    auto* header =
        new PageHeader(tr("Applications"), tr("Every app along with the data it keeps outside its "
                                              "bundle: caches, containers, preferences…"));
    m_refresh = makeRefreshButton();
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_state.loadApps(true); });
    header->addTrailingWidget(m_refresh);
    return header;
}

QWidget* AppsView::makeFilterBar() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(14);
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("searchField"));
    m_search->setPlaceholderText(tr("Search apps"));
    m_search->setAccessibleName(tr("Search apps"));
    m_search->addAction(Symbols::icon(u"magnifyingglass"), QLineEdit::LeadingPosition);
    m_search->setMaximumWidth(searchWidth);
    // textEdited fires only for edits by the user, not for setText in setFilter.
    connect(m_search, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_filter.query = text;
        showRows();
    });
    row->addWidget(m_search, 1);
    m_hideApple = filterBox(tr("Hide Apple apps"), "hideAppleBox", &Filter::hideApple);
    row->addWidget(m_hideApple);
    m_unusedOnly = filterBox(tr("Unused for 3 months"), "unusedOnlyBox", &Filter::unusedOnly);
    row->addWidget(m_unusedOnly);
    row->addStretch(0);
    m_summary = new ElidedLabel;
    m_summary->setObjectName(QStringLiteral("summary"));
    m_summary->setTone(Tone::Secondary);
    m_summary->setTextStyle(TextStyle::Body, Digits::Tabular);
    m_summary->setElideMode(Qt::ElideNone);
    row->addWidget(m_summary);
    return bar;
}

// field picks which Filter flag the box reads when made and writes on each toggle, so one helper
// serves both boxes.
QCheckBox* AppsView::filterBox(const QString& title, const char* name, bool Filter::*field) {
    auto* box = new QCheckBox(title);
    box->setObjectName(QString::fromLatin1(name));
    box->setChecked(m_filter.*field);
    connect(box, &QCheckBox::toggled, this, [this, field](bool on) {
        m_filter.*field = on;
        showRows();
    });
    return box;
}

QWidget* AppsView::makeContent() {
    m_content = new QStackedWidget;
    auto* loading = new LoadingState(tr("Measuring apps and their data…"));
    loading->setObjectName(QStringLiteral("loadingState"));
    // showLoading relies on this order of pages: 0 loading, 1 table and pane, 2 empty state.
    m_content->addWidget(loading);

    m_table = new ListTable(*m_model, columnWidths(), AppsModel::Name,
                            NameDelegate::rowHeight(font(), iconSize));
    m_table->setObjectName(QStringLiteral("appsTable"));
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setItemDelegateForColumn(AppsModel::Name, new NameDelegate(m_table, iconSize));
    m_table->setItemDelegateForColumn(AppsModel::Total, new SizeBarDelegate(m_table));
    for (const int column : {AppsModel::AppSize, AppsModel::Data, AppsModel::LastUsed}) {
        m_table->setItemDelegateForColumn(column, new FigureDelegate(m_table));
    }
    m_rowSelection = new PathSelection(*m_model, *m_table->selectionModel(), m_selection);
    connect(m_rowSelection, &RowSelection::changed, this, &AppsView::updateInspector);
    // The context menu is filled for the single row under it.
    attachRowMenu(*m_table,
                  [this](QMenu& menu, int row) { populateRowMenu(menu, {m_model->keyAt(row)}); });
    // Delete goes through the inspector, so its button decides: nothing happens with no inspector,
    // for an app with isApple set, or for a running app.
    onDeleteKey(*m_table, [this] {
        if (m_inspector != nullptr) {
            m_inspector->requestUninstall();
        }
    });
    m_tableArea = withPageMargins(m_table);

    m_pane = new QScrollArea;
    m_pane->setObjectName(QStringLiteral("inspectorPane"));
    m_pane->setWidgetResizable(true);
    m_pane->setFrameShape(QFrame::NoFrame);
    m_pane->setFocusPolicy(Qt::NoFocus);
    m_pane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pane->setMinimumWidth(paneLeast);
    m_pane->setMaximumWidth(paneMost);
    // Hidden until a path is selected; updateInspector shows it.
    m_pane->hide();

    auto* split = new QSplitter(Qt::Horizontal);
    split->setObjectName(QStringLiteral("appsSplit"));
    split->setChildrenCollapsible(false);
    split->addWidget(m_tableArea);
    split->addWidget(m_pane);
    // Only the table area grows with the window; the pane stays between its least and most width.
    split->setStretchFactor(0, 1);
    split->setSizes({QWIDGETSIZE_MAX, paneIdeal});
    m_content->addWidget(split);
    auto* empty = new EmptyState(
        QStringLiteral("square.grid.2x2.fill"),
        tr("No apps found. Dorvale lists Flatpak apps, snaps and AppImages (in ~/Applications, "
           "~/.local/bin and ~/AppImages); apps of the system’s package manager are not "
           "listed."));
    empty->setObjectName(QStringLiteral("emptyState"));
    m_content->addWidget(withPageMargins(empty));
    return m_content;
}

void AppsView::appsChanged() {
    showRows();
    showLoading();
    m_running->refresh();
}

// The spinner only stands in for a list that is not there yet; a refresh keeps the list. A
// load that found nothing says where the listed applications come from.
void AppsView::showLoading() {
    const bool loading = m_state.appsLoading();
    // Refresh stays disabled while a load runs.
    m_refresh->setEnabled(!loading);
    if (!m_state.apps().empty()) {
        m_content->setCurrentIndex(1);
    } else {
        m_content->setCurrentIndex(loading ? 0 : 2);
    }
}

void AppsView::showRows() {
    std::vector<InstalledApp> visible =
        visibleApps(m_state.apps(), m_filter, m_state.services().clock.now());
    std::int64_t total = 0;
    for (const InstalledApp& app : visible) {
        total += app.totalSize();
    }
    m_summary->setText(tr("%n apps · %1", nullptr, pluralCount(std::ssize(visible)))
                           .arg(byteText(std::max<std::int64_t>(0, total))));
    m_model->setApps(std::move(visible));
    // A selected app that the filter hides keeps its inspector, since updateInspector looks it up
    // in the full list, not the visible rows.
    updateInspector();
}

void AppsView::updateInspector() {
    m_pane->setVisible(m_selection.has_value());
    // The table area loses its right margin while the pane sits beside it.
    m_tableArea->layout()->setContentsMargins(Theme::Space::page, 0,
                                              m_selection ? 0 : Theme::Space::page, 0);
    const InstalledApp* app = m_selection ? findApp(*m_selection) : nullptr;
    if (app == nullptr) {
        // The prompt is put in only when it replaces an inspector or fills an empty pane, so
        // repeated calls don't rebuild it; setWidget deletes the widget it replaces, which is why
        // m_inspector is cleared first.
        if (m_inspector != nullptr || m_pane->widget() == nullptr) {
            m_inspector = nullptr;
            m_pane->setWidget(selectPrompt());
        }
        return;
    }
    const bool running = m_running->isRunning(*app);
    // For the app already shown only the running state is passed on and the pane's widgets stay;
    // any other app gets a new inspector, and setWidget deletes the old one.
    if (m_inspector != nullptr && m_inspector->app() == *app) {
        m_inspector->setRunning(running);
        return;
    }
    m_inspector = new AppInspector(m_state, *app, running);
    m_pane->setWidget(m_inspector);
}

// Returns a pointer into the state's app list, valid until that list changes, or nullptr when no
// app has this path.
const InstalledApp* AppsView::findApp(const std::string& path) const {
    const std::vector<InstalledApp>& apps = m_state.apps();
    const auto found = std::find_if(apps.begin(), apps.end(),
                                    [&path](const InstalledApp& app) { return app.path == path; });
    return found == apps.end() ? nullptr : &*found;
}

} // namespace dorvale
