/*
 * Implements the shared state's startup, its published setters, the members backed by settings,
 * the scan lifecycle and explorer navigation. The constructor reads the volume, the smart
 * selection and access, connects the settings and the deletion history with its batching timer,
 * and builds the background services. It then applies the startup settings, which may switch the
 * section or start a scan. A scan is identified by its `Scanner` shared pointer: `startScan`
 * replaces `m_scanner`, `runScan` sends progress and the result back to the GUI thread, and
 * `publishProgress` and `finishScan` drop anything from a scanner that is no longer current. A
 * result is taken in by `adoptResult` without emitting, then announced by `emitResultChanged`.
 */
#include "app/AppState.hpp"

#include "app/RunInBackground.hpp"
#include "app/SettingsKeys.hpp"
#include "model/JunkRule.hpp"
#include "platform/FileOperations.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"

#include <QPointer>
#include <QtGlobal>

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

namespace dorvale {

namespace {

// How long the entries of a deletion run gather before they are written in one go.
constexpr std::chrono::milliseconds historyBatchInterval{500};

// Collects the ids of catalogue rules marked for the smart clean; the set collapses repeated ids.
std::set<std::string> smartCleanRuleIds() {
    std::set<std::string> ids;
    for (const JunkRule& rule : JunkRule::all()) {
        if (rule.inSmartClean) {
            ids.insert(rule.id);
        }
    }
    return ids;
}

// The scan that "autoScan" asks for: exactly "home" or "disk", or a folder given by a path
// that begins with "/"; anything else asks for none.
std::optional<ScanTarget> autoScanTarget(std::string_view value) {
    // Matching is exact, so "Home" or " home" asks for no scan, while "/tmp" asks for that folder.
    if (value == "home") {
        return ScanTarget::home();
    }
    if (value == "disk") {
        return ScanTarget::wholeDisk();
    }
    if (value.starts_with('/')) {
        return ScanTarget::folder(value);
    }
    return std::nullopt;
}

} // namespace

// Members are initialised in declaration order, and `m_services` is declared first, so the
// initialisers after it may read it.
AppState::AppState(AppServices services, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_settings(new SettingsStore(m_services.settings, this))
    , m_volume(m_services.readVolume("/"))
    , m_smartSelection(smartCleanRuleIds())
    , m_hasFullDiskAccess(m_services.hasFullDiskAccess(m_services.locations)) {
    connect(m_settings, &SettingsStore::changed, this, &AppState::settingChanged);
    m_history = std::make_unique<DeletionHistory>(m_services.historyFile, m_services.writeHistory);
    // Every change to the history's entries is passed on as `historyChanged`.
    m_history->setEntriesObserver([this] { emit historyChanged(); });
    m_recordTimer = new QTimer(this);
    // The timer is single-shot, so entries gathered during one interval lead to one
    // `recordPendingEntries` call.
    m_recordTimer->setSingleShot(true);
    m_recordTimer->setInterval(historyBatchInterval);
    connect(m_recordTimer, &QTimer::timeout, this, &AppState::recordPendingEntries);
    m_background = new BackgroundServices(m_services, *m_settings, this);
    // Applied last because it may call `startScan`, which needs the settings, the services and the
    // rest of the state already built.
    applyStartupSettings();
}

void AppState::applyStartupSettings() {
    const auto section = appSectionFromRaw(
        m_settings->textValue(SettingsKeys::initialSection).value_or(std::string()));
    // The section changes only when the stored text names a section.
    if (section) {
        setSection(*section);
    }
    const auto target =
        autoScanTarget(m_settings->textValue(SettingsKeys::autoScan).value_or(std::string()));
    if (target) {
        startScan(*target);
    }
}

template <typename T>
void AppState::assign(T& member, T value, void (AppState::*changed)()) {
    member = std::move(value);
    // Emits on every call through the member-function pointer, even when the new value equals the
    // old one.
    emit(this->*changed)();
}

void AppState::setSection(AppSection section) {
    assign(m_section, section, &AppState::sectionChanged);
}

void AppState::setScanTarget(ScanTarget target) {
    assign(m_scanTarget, std::move(target), &AppState::scanTargetChanged);
}

void AppState::setScanning(bool scanning) {
    assign(m_isScanning, scanning, &AppState::isScanningChanged);
}

void AppState::setProgress(ScanProgressSnapshot progress) {
    assign(m_progress, std::move(progress), &AppState::progressChanged);
}

void AppState::setScan(std::shared_ptr<ScanResult> result, std::optional<ScanTarget> target) {
    // Assigns everything before emitting, so no slot sees a half-published result.
    adoptResult(std::move(result), std::move(target));
    emitResultChanged();
}

void AppState::setRevision(std::int64_t revision) {
    assign(m_revision, revision, &AppState::revisionChanged);
}

void AppState::setVolume(std::optional<VolumeInfo> volume) {
    assign(m_volume, std::move(volume), &AppState::volumeChanged);
}

void AppState::setExplorerStack(std::vector<const FileNode*> stack) {
    assign(m_explorerStack, std::move(stack), &AppState::explorerStackChanged);
}

void AppState::setLargeFilter(FileFilter filter) {
    assign(m_largeFilter, std::move(filter), &AppState::largeFilterChanged);
}

void AppState::setApps(std::vector<InstalledApp> apps) {
    assign(m_apps, std::move(apps), &AppState::appsChanged);
}

void AppState::setLeftovers(std::vector<Leftover> leftovers) {
    assign(m_leftovers, std::move(leftovers), &AppState::leftoversChanged);
}

void AppState::setJunk(std::vector<JunkFinding> junk) {
    assign(m_junk, std::move(junk), &AppState::junkChanged);
}

void AppState::setSmartPhase(SmartPhase phase) {
    assign(m_smartPhase, phase, &AppState::smartPhaseChanged);
}

void AppState::setSmartSelection(std::set<std::string> ruleIds) {
    assign(m_smartSelection, std::move(ruleIds), &AppState::smartSelectionChanged);
}

void AppState::setLastReport(std::optional<DeletionReport> report) {
    assign(m_lastReport, std::move(report), &AppState::lastReportChanged);
}

void AppState::setDuplicates(std::vector<DuplicateGroup> groups) {
    assign(m_duplicates, std::move(groups), &AppState::duplicatesChanged);
}

void AppState::setDuplicatesProgress(std::optional<double> fraction) {
    assign(m_duplicatesProgress, fraction, &AppState::duplicatesProgressChanged);
}

void AppState::setPlan(std::optional<DeletionPlan> plan) {
    assign(m_plan, std::move(plan), &AppState::planChanged);
}

void AppState::setToast(std::optional<Toast> toast) {
    assign(m_toast, std::move(toast), &AppState::toastChanged);
}

void AppState::setHasFullDiskAccess(bool granted) {
    assign(m_hasFullDiskAccess, granted, &AppState::hasFullDiskAccessChanged);
}

void AppState::setShowAccessOnboarding(bool shown) {
    assign(m_showAccessOnboarding, shown, &AppState::showAccessOnboardingChanged);
}

void AppState::setFailures(std::vector<DeletionFailure> failures) {
    assign(m_failures, std::move(failures), &AppState::failuresChanged);
}

std::string AppState::excludedRaw() const {
    return m_settings->textValue(SettingsKeys::excludedPaths).value_or(std::string());
}

void AppState::setExcludedRaw(std::string raw) {
    m_settings->setText(SettingsKeys::excludedPaths, std::move(raw));
}

bool AppState::permanentDelete() const {
    return m_settings->boolValue(SettingsKeys::permanentDelete).value_or(false);
}

void AppState::setPermanentDelete(bool permanent) {
    m_settings->setBool(SettingsKeys::permanentDelete, permanent);
}

bool AppState::accessOnboardingSkipped() const {
    return m_settings->boolValue(SettingsKeys::accessOnboardingSkipped).value_or(false);
}

void AppState::setAccessOnboardingSkipped(bool skipped) {
    m_settings->setBool(SettingsKeys::accessOnboardingSkipped, skipped);
}

void AppState::settingChanged(const std::string& key) {
    // Only these three keys map to signals; writes to any other key are ignored here.
    if (key == SettingsKeys::excludedPaths) {
        emit excludedRawChanged();
    } else if (key == SettingsKeys::permanentDelete) {
        emit permanentDeleteChanged();
    } else if (key == SettingsKeys::accessOnboardingSkipped) {
        emit accessOnboardingSkippedChanged();
    }
}

std::vector<std::string> AppState::excludedPaths() const {
    const std::string raw = excludedRaw();
    const std::vector<std::string_view> lines = nonEmptyLines(raw);
    // `nonEmptyLines` returns views into `raw`, so they are copied into strings before `raw` goes
    // out of scope.
    return {lines.begin(), lines.end()};
}

bool AppState::setExcludedPaths(const std::vector<std::string>& paths) {
    std::string raw;
    for (const std::string& path : paths) {
        // The check stops at the first path holding a line feed, before anything is written, so a
        // partial list is never stored.
        if (path.find('\n') != std::string::npos) {
            return false;
        }
        // The separator goes only between paths: ["/a", "/b"] is stored as "/a\n/b".
        if (!raw.empty()) {
            raw += '\n';
        }
        raw += path;
    }
    setExcludedRaw(std::move(raw));
    return true;
}

void AppState::refreshVolume() {
    setVolume(m_services.readVolume("/"));
}

void AppState::recheckFullDiskAccess() {
    setHasFullDiskAccess(m_services.hasFullDiskAccess(m_services.locations));
}

bool AppState::accessRefused(const ScanTarget& target) const {
    // The probe is asked afresh rather than read from `m_hasFullDiskAccess`, so a grant made since
    // the last check counts.
    return target.needsFullDiskAccess() && !m_services.hasFullDiskAccess(m_services.locations) &&
           !accessOnboardingSkipped();
}

void AppState::startScan(std::optional<ScanTarget> target) {
    // Without a target, the current `m_scanTarget` is scanned again.
    if (target) {
        setScanTarget(std::move(*target));
    }
    if (accessRefused(m_scanTarget)) {
        // A refused scan only raises the onboarding; a running scan and the previous result are
        // left untouched.
        setShowAccessOnboarding(true);
        return;
    }
    if (m_scanner) {
        // The old scanner is cancelled; its late progress and result are dropped because it is no
        // longer `m_scanner`.
        m_scanner->cancel();
    }
    auto scanner = std::make_shared<Scanner>(m_services.locations, m_services.clock);
    m_scanner = scanner;
    m_deletedDuringScan.clear();
    // These members are assigned directly and announced together afterwards, so each slot sees the
    // new scan's state in full.
    m_isScanning = true;
    m_progress = {};
    m_hasFullDiskAccess = m_services.hasFullDiskAccess(m_services.locations);
    emit isScanningChanged();
    emit progressChanged();
    emit hasFullDiskAccessChanged();
    runScan(std::move(scanner));
}

Scanner::Exclusions AppState::scanExclusions(const std::vector<std::string>& excluded,
                                             const std::string& dataVolume) {
    // The scanner compares matching paths of the folders where they really are; a stored path
    // may be either form, and may lead through a link.
    Scanner::Exclusions exclusions;
    for (const std::string& path : excluded) {
        exclusions.emplace(matchingPath(resolvedPath(path), dataVolume));
    }
    return exclusions;
}

void AppState::runScan(std::shared_ptr<Scanner> scanner) {
    // Each report travels to the GUI thread on its own and counts only if its scanner is
    // still the current one when it arrives.
    const QPointer<QObject> guard(this);
    Scanner::Progress progress = [guard, self = this,
                                  scanner](const ScanProgressSnapshot& snapshot) {
        // Each snapshot is posted on its own, and the current-scanner check happens on arrival in
        // `publishProgress`.
        postToGui(guard, [self, scanner, snapshot] { self->publishProgress(scanner, snapshot); });
    };
    // The root and the exclusions are taken now: a change of the setting counts from the
    // next scan. The walk starts where the root really is, so a folder given by a link is
    // scanned, and the tree's paths are those the deletion road acts on.
    runInBackground(
        this,
        [scan = m_services.scan, scanner, root = m_scanTarget.rootPath(m_services.locations),
         excluded = excludedPaths(), dataVolume = m_services.locations.dataVolume,
         progress = std::move(progress)] {
            return scan(*scanner, resolvedPath(root), scanExclusions(excluded, dataVolume),
                        progress);
        },
        [this, scanner, target = m_scanTarget](std::optional<ScanResult> result) {
            finishScan(scanner, std::move(result), target);
        });
}

void AppState::publishProgress(const std::shared_ptr<Scanner>& scanner,
                               ScanProgressSnapshot snapshot) {
    if (scanner == m_scanner) {
        setProgress(std::move(snapshot));
    }
}

void AppState::finishScan(const std::shared_ptr<Scanner>& scanner, std::optional<ScanResult> result,
                          const ScanTarget& target) {
    // `cancelScan` resets `m_scanner` to null, so a cancelled walk finishing later falls here and
    // changes nothing.
    if (m_scanner == nullptr || scanner != m_scanner) {
        return;
    }
    m_isScanning = false;
    // A walk that returned no result ends the scanning state and reads the volume again, but keeps
    // the previous result.
    if (result) {
        adoptResult(std::make_shared<ScanResult>(std::move(*result)), target);
        // The walk may have met items that a deletion took away before it ended.
        static_cast<void>(markDeletedNodes(m_deletedDuringScan));
    }
    m_deletedDuringScan.clear();
    // The volume is read again after every counted scan, with or without a result.
    m_volume = m_services.readVolume("/");
    emit isScanningChanged();
    if (result) {
        emitResultChanged();
    }
    emit volumeChanged();
}

void AppState::adoptResult(std::shared_ptr<ScanResult> result, std::optional<ScanTarget> target) {
    m_scan = std::move(result);
    // The target is kept only alongside a result; a null result clears it.
    m_scannedTarget = m_scan ? std::move(target) : std::nullopt;
    m_explorerStack.clear();
    // A result without a root leaves the explorer stack empty.
    if (m_scan && m_scan->root != nullptr) {
        m_explorerStack.push_back(m_scan->root);
    }
    // Groups name nodes of the tree just released.
    m_duplicates.clear();
    m_revision = nextRevision();
}

void AppState::emitResultChanged() {
    emit scanChanged();
    emit explorerStackChanged();
    emit duplicatesChanged();
    emit revisionChanged();
}

std::int64_t AppState::nextRevision() const {
    if (m_revision == std::numeric_limits<std::int64_t>::max()) {
        // Aborts the process rather than let the revision wrap around and repeat an earlier value.
        qFatal("The scan revision overflowed");
    }
    return m_revision + 1;
}

void AppState::cancelScan() {
    if (m_scanner) {
        m_scanner->cancel();
    }
    // Resetting the pointer makes the identity checks drop everything this scanner still sends.
    m_scanner.reset();
    setScanning(false);
}

void AppState::openInExplorer(const FileNode* node) {
    // Does nothing for a null node, when there is no scan, or for a node the current scan does not
    // hold as live.
    if (node == nullptr || !m_scan || !m_scan->holdsLive(*node)) {
        return;
    }
    setExplorerStack(folderChain(*node));
    showSection(AppSection::Explorer);
}

void AppState::explorerUp() {
    if (m_explorerStack.size() > 1) {
        // With a stack of size 1 (the root alone) nothing happens; otherwise the stack is cut to
        // its second-to-last entry.
        explorerTo(m_explorerStack.size() - 2);
    }
}

void AppState::explorerTo(std::size_t depth) {
    // For a stack of root, a and b, depth 2 or more changes nothing, depth 1 keeps root and a, and
    // depth 0 keeps the root alone.
    if (depth + 1 >= m_explorerStack.size()) {
        return;
    }
    std::vector<const FileNode*> stack = m_explorerStack;
    stack.resize(depth + 1);
    setExplorerStack(std::move(stack));
}

void AppState::showLargeFiles(FileFilter filter) {
    setLargeFilter(std::move(filter));
    showSection(AppSection::Large);
}

// The section shown already is not announced again.
void AppState::showSection(AppSection section) {
    // Unlike `setSection`, this emits only when the section really changes.
    if (m_section != section) {
        setSection(section);
    }
}

} // namespace dorvale
