// The deletion road of the application state: plan, confirmation, run, the tree and lists
// brought up to date, restore and uninstall.

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "app/PlanRequests.hpp"
#include "app/RunInBackground.hpp"
#include "inventory/AppInventory.hpp"
#include "platform/ParallelMap.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"

#include <QEventLoop>
#include <QPointer>
#include <QTimer>

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <map>
#include <span>
#include <string_view>
#include <utility>

namespace dorvale {

namespace {

// How long quitting waits for a deletion run to record its history.
constexpr std::chrono::seconds quitWaitLimit{30};
// The items one thread gives verdicts to at a time, when a long plan's verdicts are shared
// among several.
constexpr std::size_t verdictRun = 4'096;

// Calls `found` with each folder above `path` (by whole components, "/" excluded), nearest
// first, until it answers true; answers whether it did.
template <typename Found>
bool anyFolderAbove(std::string_view path, Found found) {
    for (std::size_t slash = path.rfind('/'); slash != std::string_view::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        if (found(path.substr(0, slash))) {
            return true;
        }
    }
    return false;
}

// Whether `path` is one of the deleted paths or lies inside one.
bool isDeleted(std::string_view path, const std::unordered_set<std::string>& deleted) {
    const auto contains = [&deleted](std::string_view candidate) {
        return deleted.contains(std::string(candidate));
    };
    return contains(path) || anyFolderAbove(path, contains);
}

// Removes the elements whose path is deleted; answers whether any was.
template <typename T, typename PathOf>
bool removeDeletedFrom(std::vector<T>& list, const std::unordered_set<std::string>& deleted,
                       PathOf pathOf) {
    return std::erase_if(list,
                         [&](const T& element) { return isDeleted(pathOf(element), deleted); }) > 0;
}

// Whether anything, a dangling link included, stands at `path`.
bool somethingAt(const std::string& path) {
    struct stat info {};
    return lstat(path.c_str(), &info) == 0;
}

QString deletionMessage(const DeletionReport& report) {
    if (report.deletedPaths.empty() && report.partlyDeletedPaths.empty()) {
        return AppState::tr("Nothing was deleted");
    }
    if (report.freed >= 1 && report.movedToTrash >= 1) {
        return AppState::tr("%1 freed · %2 in the Trash")
            .arg(byteText(report.freed), byteText(report.movedToTrash));
    }
    if (report.movedToTrash < 1) {
        return AppState::tr("%1 freed").arg(byteText(report.freed));
    }
    return AppState::tr("%1 moved to the Trash").arg(byteText(report.movedToTrash));
}

// The toast closing an interactive run: what it won, how many items it could not delete,
// and the Undo of what it moved to the Trash.
Toast deletionToast(const DeletionOutcome& outcome) {
    const DeletionReport& report = outcome.report;
    Toast toast{
        .id = Uuid::random(), .message = deletionMessage(report), .detail = {}, .undoable = {}};
    const auto notDeleted =
        static_cast<qint64>(report.failures.size() + report.skippedProtected.size());
    if (notDeleted >= 1) {
        toast.detail = AppState::tr("%Ln items couldn't be deleted. Details in History.", nullptr,
                                    pluralCount(notDeleted));
    }
    std::copy_if(outcome.entries.begin(), outcome.entries.end(), std::back_inserter(toast.undoable),
                 [](const HistoryEntry& entry) { return entry.trashPath.has_value(); });
    return toast;
}

std::vector<DeletionFailure> failuresOf(const DeletionReport& report) {
    std::vector<DeletionFailure> failures = report.failures;
    failures.insert(failures.end(), report.skippedProtected.begin(), report.skippedProtected.end());
    return failures;
}

// The verdict of each candidate, made on several threads for a long list; one core is left
// to the GUI thread meanwhile.
std::vector<PlanItem> withVerdicts(const SafetyPolicy& safety,
                                   std::vector<PlanCandidate> candidates) {
    std::vector<std::size_t> runs;
    for (std::size_t first = 0; first < candidates.size(); first += verdictRun) {
        runs.push_back(first);
    }
    const std::vector<std::vector<SafetyVerdict>> verdicts = parallelMap(
        std::span<const std::size_t>(runs),
        [&](std::size_t first) {
            std::vector<SafetyVerdict> made;
            const std::size_t end = std::min(candidates.size(), first + verdictRun);
            for (std::size_t i = first; i < end; ++i) {
                made.push_back(safety.verdict(candidates[i].path));
            }
            return made;
        },
        defaultParallelism() - 1);
    std::vector<PlanItem> items;
    items.reserve(candidates.size());
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        items.push_back(PlanItem{std::move(candidates[i]),
                                 std::move(verdicts[i / verdictRun][i % verdictRun])});
    }
    return items;
}

std::string installerName(AppPackaging packaging) {
    return packaging == AppPackaging::Snap ? "Snap" : "Flatpak";
}

// A running application is never removed under it; one its installer removes asks for the
// same review as a bundle does; an AppImage, a plain file, keeps the verdict of its path.
SafetyVerdict packagedAppVerdict(const InstalledApp& app, const Workspace& workspace,
                                 const PlanItem& item) {
    const auto listed = [](const std::vector<std::string>& list, const std::string& key) {
        return std::find(list.begin(), list.end(), key) != list.end();
    };
    const bool running =
        app.packaging == AppPackaging::AppImage
            ? listed(workspace.runningPrograms(), app.path)
            : app.bundleID && listed(workspace.runningBundleIdentifiers(), *app.bundleID);
    if (running) {
        return SafetyVerdict{
            .risk = Risk::Protected,
            .reason = AppState::tr("The app is open. Quit it before removing it.").toStdString()};
    }
    if (item.installer) {
        return SafetyVerdict{.risk = Risk::Review,
                             .reason = AppState::tr("Application. Its installer removes it with "
                                                    "everything it installed.")
                                           .toStdString()};
    }
    return item.verdict;
}

// Leaves out each item that lies inside another item's folder; an equal path is no
// container, so items with the same path all stay.
void leaveOutNested(std::vector<PlanItem>& items) {
    std::vector<bool> nested(items.size());
    {
        // Views of the paths, so dropped before the items move.
        std::unordered_set<std::string_view> paths;
        for (const PlanItem& item : items) {
            paths.insert(item.path);
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            nested[i] = anyFolderAbove(items[i].path, [&paths](std::string_view folder) {
                return paths.contains(folder);
            });
        }
    }
    std::size_t kept = 0;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (!nested[i]) {
            if (kept != i) {
                items[kept] = std::move(items[i]);
            }
            ++kept;
        }
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
}

template <typename Paths>
std::unordered_set<std::string> normalizedPaths(const Paths& paths) {
    std::unordered_set<std::string> result;
    for (const std::string& path : paths) {
        result.insert(normalizePath(path));
    }
    return result;
}

} // namespace

void AppState::requestDeletion(QString title, std::vector<PlanItem> items) {
    if (items.empty()) {
        return;
    }
    leaveOutNested(items);
    setPlan(
        DeletionPlan{.id = Uuid::random(), .title = std::move(title), .items = std::move(items)});
}

void AppState::planDeletion(QString title, std::vector<PlanCandidate> candidates) {
    const bool readsDisk = std::ranges::any_of(candidates, [](const PlanCandidate& candidate) {
        return SafetyPolicy::verdictReadsDisk(candidate.path);
    });
    if (!readsDisk && candidates.size() <= largePlan) {
        requestDeletion(std::move(title), withVerdicts(m_services.safety, std::move(candidates)));
        return;
    }
    if (!candidates.empty()) {
        planDeletion(std::move(title), [candidates = std::move(candidates)]() mutable {
            return std::move(candidates);
        });
    }
}

void AppState::planDeletion(QString title, CandidateMaker makeCandidates) {
    planOnPool(std::move(title),
               [safety = &m_services.safety, makeCandidates = std::move(makeCandidates)] {
                   return withVerdicts(*safety, makeCandidates());
               });
}

void AppState::planOnPool(QString title, ItemMaker makeItems) {
    const Uuid id = Uuid::random();
    setPlan(DeletionPlan{.id = id, .title = title, .items = {}, .loading = true});
    runInBackground(
        this,
        [makeItems = std::move(makeItems)] {
            std::vector<PlanItem> items = makeItems();
            leaveOutNested(items);
            return PlanItems(std::move(items));
        },
        [this, id, title = std::move(title)](PlanItems items) {
            // Closed or replaced meanwhile: the user has moved on.
            if (!m_plan || m_plan->id != id) {
                return;
            }
            if (items.empty()) {
                setPlan(std::nullopt);
                return;
            }
            setPlan(DeletionPlan{.id = id, .title = title, .items = std::move(items)});
        });
}

void AppState::performDeletion(const DeletionPlan& plan, bool includeReview) {
    if (!m_plan || m_plan->id != plan.id || m_plan->loading) {
        return;
    }
    const bool permanent = permanentDelete();
    PlanItems items = m_plan->items;
    setPlan(std::nullopt);
    // An application its installer removes is never a file request of its own: the installer
    // runs first, and the rest of its plan only once it has.
    const auto uninstalled = std::ranges::find_if(items, [includeReview](const PlanItem& item) {
        return item.installer && isConfirmed(item, includeReview);
    });
    if (uninstalled != items.end()) {
        runUninstall(*uninstalled, requestsFor(items, includeReview, permanent));
        return;
    }
    if (items.size() <= largePlan) {
        runDeletion(requestsFor(items, includeReview, permanent), false);
        return;
    }
    // Each request has an id of its own, and a long plan's take a while to make. The items
    // go with the work, so the plan is most likely freed on the worker too.
    runInBackground(
        this,
        [items = std::move(items), includeReview, permanent] {
            return requestsFor(items, includeReview, permanent);
        },
        [this](std::vector<DeletionRequest> requests) { runDeletion(std::move(requests), false); });
}

void AppState::dismissPlan() {
    if (m_plan) {
        setPlan(std::nullopt);
    }
}

// The installer runs first, on a worker and for as long as it takes: a system installation
// may wait for the user's authorisation. Only once it has removed the application does its
// data go; when it fails, the data stays where it is, since the application still uses it.
void AppState::runUninstall(PlanItem app, std::vector<DeletionRequest> data) {
    const QString name = QString::fromStdString(app.name);
    setToast(Toast{.id = Uuid::random(),
                   .message = tr("Uninstalling %1…").arg(name),
                   .detail = {},
                   .undoable = {}});
    std::vector<std::string> command = app.installer->command;
    runInBackground(
        this,
        [processes = &m_services.processes, command = std::move(command)] {
            return processes->runCapturing(
                command.front(), std::vector<std::string>(command.begin() + 1, command.end()));
        },
        [this, app = std::move(app), data = std::move(data)](const ProcessOutcome& outcome) {
            finishUninstall(app, data, outcome);
        });
}

void AppState::finishUninstall(const PlanItem& app, const std::vector<DeletionRequest>& data,
                               const ProcessOutcome& outcome) {
    const QString name = QString::fromStdString(app.name);
    const QString installer = QString::fromStdString(app.installer->installer);
    if (!outcome.started || outcome.exitStatus != 0) {
        const QString reason = uninstallFailure(outcome, installer);
        m_failures = {DeletionFailure{
            .id = Uuid::random(), .path = app.path, .reason = reason.toStdString()}};
        m_toast = Toast{.id = Uuid::random(),
                        .message = tr("%1 couldn’t uninstall %2").arg(installer, name),
                        .detail = tr("%1 Its data was left where it is.").arg(reason),
                        .undoable = {}};
        emit toastChanged();
        emit failuresChanged();
        return;
    }
    if (std::erase_if(m_apps,
                      [&app](const InstalledApp& listed) { return listed.path == app.path; }) > 0) {
        emit appsChanged();
    }
    if (data.empty()) {
        setToast(Toast{.id = Uuid::random(),
                       .message = tr("%1 uninstalled").arg(name),
                       .detail = {},
                       .undoable = {}});
        return;
    }
    runDeletion(data, false, [this, name](const DeletionReport&) {
        if (m_toast) {
            m_toast->message = tr("%1 uninstalled · %2").arg(name, m_toast->message);
            emit toastChanged();
        }
    });
}

// Why an installer did not remove an application, in words: what it said last, or else how
// it ended.
QString AppState::uninstallFailure(const ProcessOutcome& outcome, const QString& installer) {
    if (!outcome.started) {
        return tr("%1 could not be started on this system.").arg(installer);
    }
    const std::string said = toValidUtf8(outcome.output);
    const std::vector<std::string_view> lines = nonEmptyLines(said);
    for (auto line = lines.rbegin(); line != lines.rend(); ++line) {
        const QString text = QString::fromStdString(std::string(*line)).trimmed();
        if (!text.isEmpty()) {
            return text;
        }
    }
    return tr("%1 ended with status %2.").arg(installer, QString::number(outcome.exitStatus));
}

void AppState::runDeletion(std::vector<DeletionRequest> requests, bool silently,
                           DeletionCompletion done) {
    ++m_deletionRuns;
    auto record = std::make_shared<RunRecord>();
    m_runRecords.push_back(record);
    // Each entry comes back as soon as it is made and is recorded in batches, so that what a
    // run did is on disk even if the process ends before the run does.
    const QPointer<QObject> guard(this);
    auto entryMade = [guard, self = this, record](const HistoryEntry& entry) {
        postToGui(guard, [self, record, entry] { self->takeEntry(*record, entry); });
    };
    runInBackground(
        this,
        [engine = &m_services.deletionEngine, requests = std::move(requests),
         stop = m_stopDeletions, entryMade = std::move(entryMade)] {
            return engine->perform(requests,
                                   DeletionWatch{.stop = stop.get(), .entryMade = entryMade});
        },
        [this, record, silently, done = std::move(done)](DeletionOutcome outcome) {
            finishDeletion(std::move(outcome), *record, silently, done);
        });
}

void AppState::takeEntry(RunRecord& record, const HistoryEntry& entry) {
    record.pending.push_back(entry);
    if (!m_recordTimer->isActive()) {
        m_recordTimer->start();
    }
}

void AppState::recordPendingEntries() {
    for (const std::shared_ptr<RunRecord>& record : m_runRecords) {
        if (!record->pending.empty()) {
            recordRun(*record);
        }
    }
}

// Records what the run made since its last batch right behind that batch, so the run stays
// one block in its order.
void AppState::recordRun(RunRecord& record) {
    const std::optional<Uuid> after = record.lastRecorded;
    if (!record.pending.empty()) {
        record.lastRecorded = record.pending.back().id;
    }
    m_history->record(std::exchange(record.pending, {}), after);
}

void AppState::finishDeletion(DeletionOutcome outcome, RunRecord& record, bool silently,
                              const DeletionCompletion& done) {
    const DeletedChanges changes = takeOutDeleted(normalizedPaths(outcome.report.deletedPaths));
    m_volume = m_services.readVolume("/");
    if (!silently) {
        m_toast = deletionToast(outcome);
        m_failures = failuresOf(outcome.report);
    }
    // Recorded before anything is announced, and by every run, so that each item put in the
    // Trash can be found again.
    recordRun(record);
    std::erase_if(m_runRecords, [&record](const auto& run) { return run.get() == &record; });
    emitDeleted(changes);
    emit volumeChanged();
    if (!silently) {
        emit toastChanged();
        emit failuresChanged();
    }
    if (--m_deletionRuns == 0 && m_quitWait != nullptr) {
        m_quitWait->quit();
    }
    if (done) {
        done(outcome.report);
    }
}

void AppState::removeDeleted(const std::unordered_set<std::string>& paths) {
    emitDeleted(takeOutDeleted(normalizedPaths(paths)));
}

AppState::DeletedChanges AppState::takeOutDeleted(const std::unordered_set<std::string>& paths) {
    DeletedChanges changes;
    if (paths.empty()) {
        return changes;
    }
    if (m_isScanning) {
        m_deletedDuringScan.insert(paths.begin(), paths.end());
    }
    changes.any = true;
    changes.tree = markDeletedNodes(paths);
    changes.explorerStack = changes.tree && cutExplorerStack();
    changes.apps =
        removeDeletedFrom(m_apps, paths, [](const InstalledApp& app) { return app.path; });
    changes.leftovers = removeDeletedFrom(m_leftovers, paths,
                                          [](const Leftover& leftover) { return leftover.path; });
    for (JunkFinding& finding : m_junk) {
        changes.junk |=
            removeDeletedFrom(finding.items, paths, [](const JunkItem& item) { return item.id; });
    }
    changes.duplicates = keepLiveCopies(m_duplicates);
    m_revision = nextRevision();
    return changes;
}

// Visits only the folders on the way to a deleted path, and none inside a deleted folder, so
// that no figure is taken off twice; the result itself ignores a node deleted already.
bool AppState::markDeletedNodes(const std::unordered_set<std::string>& paths) {
    if (!m_scan || m_scan->root == nullptr) {
        return false;
    }
    std::unordered_set<std::string> onTheWay{"/"};
    for (const std::string& path : paths) {
        anyFolderAbove(path, [&onTheWay](std::string_view folder) {
            return !onTheWay.insert(std::string(folder)).second;
        });
    }
    bool changed = false;
    std::vector<std::pair<const FileNode*, std::string>> pending{
        {m_scan->root, normalizePath(m_scan->root->name())}};
    while (!pending.empty()) {
        auto [node, path] = std::move(pending.back());
        pending.pop_back();
        if (paths.contains(path)) {
            changed |= m_scan->markDeleted(*node);
        } else if (node->isDirectory() && !node->deleted() && onTheWay.contains(path)) {
            for (const FileNode* child : node->children()) {
                pending.emplace_back(child, joinPath(path, child->name()));
            }
        }
    }
    return changed;
}

// The explorer never shows a deleted folder: its stack, a chain from the root, ends before
// the first one, but always keeps the root.
bool AppState::cutExplorerStack() {
    if (m_explorerStack.size() < 2) {
        return false;
    }
    const auto cut = std::find_if(m_explorerStack.begin() + 1, m_explorerStack.end(),
                                  [](const FileNode* folder) { return folder->deleted(); });
    if (cut == m_explorerStack.end()) {
        return false;
    }
    m_explorerStack.erase(cut, m_explorerStack.end());
    return true;
}

// Only live copies count when one copy must be kept.
bool AppState::keepLiveCopies(std::vector<DuplicateGroup>& groups) {
    bool changed = false;
    for (DuplicateGroup& group : groups) {
        changed |=
            std::erase_if(group.files, [](const FileNode* file) { return file->deleted(); }) > 0;
    }
    changed |= std::erase_if(
                   groups, [](const DuplicateGroup& group) { return group.files.size() < 2; }) > 0;
    return changed;
}

void AppState::emitDeleted(const DeletedChanges& changes) {
    if (!changes.any) {
        return;
    }
    if (changes.tree) {
        emit scanChanged();
    }
    if (changes.explorerStack) {
        emit explorerStackChanged();
    }
    if (changes.apps) {
        emit appsChanged();
    }
    if (changes.leftovers) {
        emit leftoversChanged();
    }
    if (changes.junk) {
        emit junkChanged();
    }
    if (changes.duplicates) {
        emit duplicatesChanged();
    }
    emit revisionChanged();
}

AppState::RestoreOutcome AppState::restore(const std::vector<Uuid>& ids, RestoreFeedback feedback) {
    RestoreOutcome outcome;
    const auto skipped = [&outcome](QString reason) {
        if (!outcome.firstReason) {
            outcome.firstReason = std::move(reason);
        }
    };
    std::vector<HistoryEntry> movable;
    const std::map<Uuid, const HistoryEntry*> known = restorableEntries();
    for (const Uuid& id : ids) {
        const auto entry = known.find(id);
        if (entry == known.end()) {
            skipped(tr("The item is no longer in the history."));
        } else if (std::optional<QString> reason = whyNotRestorable(*entry->second)) {
            skipped(std::move(*reason));
        } else {
            movable.push_back(*entry->second);
        }
    }
    // One save for all that come back. The Trash moves without replacing, so an item that
    // appears at the original path after the check above still stays untouched.
    for (const Result<void>& moved : m_history->restore(movable)) {
        if (moved.ok()) {
            ++outcome.restored;
        } else {
            skipped(QString::fromStdString(DeletionEngine::failureReason(moved.error())));
        }
    }
    const bool toast = feedback == RestoreFeedback::Toast;
    if (toast) {
        const QString scanAgain = tr("Scan again to see updated sizes.");
        QString detail = scanAgain;
        if (outcome.firstReason) {
            detail = outcome.restored == 0 ? *outcome.firstReason
                                           : *outcome.firstReason + QLatin1Char(' ') + scanAgain;
        }
        m_toast = Toast{.id = Uuid::random(),
                        .message = tr("%Ln items restored", nullptr, pluralCount(outcome.restored)),
                        .detail = detail,
                        .undoable = {}};
    }
    m_volume = m_services.readVolume("/");
    if (toast) {
        emit toastChanged();
    }
    emit volumeChanged();
    return outcome;
}

void AppState::clearHistory() {
    m_history->clear();
}

// The history's entries carry their current restored marks. The toast shown keeps the Undo
// of its run also for entries the history no longer lists, as after a run longer than the
// history keeps or a clear of it.
std::map<Uuid, const HistoryEntry*> AppState::restorableEntries() const {
    std::map<Uuid, const HistoryEntry*> known;
    if (m_toast) {
        for (const HistoryEntry& entry : m_toast->undoable) {
            known[entry.id] = &entry;
        }
    }
    for (const HistoryEntry& entry : m_history->entries()) {
        known[entry.id] = &entry;
    }
    return known;
}

std::optional<QString> AppState::whyNotRestorable(const HistoryEntry& entry) const {
    if (entry.restored) {
        return tr("The item was restored already.");
    }
    if (!entry.trashPath || !somethingAt(*entry.trashPath)) {
        return tr("The item is no longer in the Trash.");
    }
    if (somethingAt(entry.originalPath)) {
        return tr("Something now stands at the item’s original place, so it stays in the "
                  "Trash.");
    }
    return std::nullopt;
}

void AppState::uninstall(const InstalledApp& app) {
    const auto item = [](std::string path, std::string name, std::int64_t size) {
        return PlanCandidate{.path = std::move(path),
                             .name = std::move(name),
                             .size = size,
                             .removal = Removal::Trash};
    };
    std::vector<PlanCandidate> items{item(app.path, app.name, app.appSize)};
    if (const std::optional<std::vector<std::string>> command =
            AppInventory::uninstallCommand(app)) {
        items.front().installer = InstallerRemoval{installerName(app.packaging), *command};
    }
    for (const RelatedItem& related : app.related) {
        items.push_back(item(related.path,
                             related.label + " · " + std::string(lastComponent(related.path)),
                             related.size));
    }
    QString title = tr("Uninstall %1").arg(QString::fromStdString(app.name));
    if (app.packaging == AppPackaging::Bundle) {
        planDeletion(std::move(title), std::move(items));
        return;
    }
    // The application's own row is judged as an application, not as the files it lies in: an
    // installer may remove it from a folder no one else may touch.
    planOnPool(std::move(title), [safety = &m_services.safety, workspace = &m_services.workspace,
                                  app, items = std::move(items)]() mutable {
        std::vector<PlanItem> planned = withVerdicts(*safety, std::move(items));
        planned.front().verdict = packagedAppVerdict(app, *workspace, planned.front());
        return planned;
    });
}

void AppState::prepareToQuit() {
    if (m_isScanning) {
        cancelScan();
    }
    // Runs stop at the next item; what they did is recorded as they end.
    m_stopDeletions->store(true);
    if (m_deletionRuns > 0) {
        QEventLoop wait;
        QTimer::singleShot(quitWaitLimit, &wait, &QEventLoop::quit);
        m_quitWait = &wait;
        wait.exec();
        m_quitWait = nullptr;
    }
    // A run still in its last item when the wait ended has its earlier entries recorded.
    recordPendingEntries();
    // The process may end without destroying the store.
    m_history->flush();
}

} // namespace dorvale
