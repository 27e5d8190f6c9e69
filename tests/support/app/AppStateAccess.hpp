/*
 * Forwards each call to the `AppState` or `BackgroundServices` member of the same name and adds
 * nothing of its own. A test can therefore set a member, or run one deletion step, exactly as the
 * state's operations would. It holds the state by reference and owns nothing. The three static
 * setters need no state and act on whatever background record the test passes.
 */
#pragma once

#include "app/AppState.hpp"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace dorvale::test {

/// The tests' way to the members that only the state's own operations set, and to the steps
/// of the deletion road that only operations take, so that a test can put the state where an
/// operation would have left it or drive one step alone. Views have no such way.
class AppStateAccess {
public:
    // Keeps only a reference, so this access must not be used after the state it was made on is
    // gone.
    explicit AppStateAccess(AppState& state)
        : m_state(state) {}

    void setScanTarget(ScanTarget target) { m_state.setScanTarget(std::move(target)); }
    void setScanning(bool scanning) { m_state.setScanning(scanning); }
    void setProgress(ScanProgressSnapshot progress) { m_state.setProgress(std::move(progress)); }
    // Hands over the shared result and the optional target in one call, and the result stays
    // shared with anyone else holding it.
    void setScan(std::shared_ptr<ScanResult> result, std::optional<ScanTarget> target) {
        m_state.setScan(std::move(result), std::move(target));
    }
    void setRevision(std::int64_t revision) { m_state.setRevision(revision); }
    void setVolume(std::optional<VolumeInfo> volume) { m_state.setVolume(std::move(volume)); }
    void setApps(std::vector<InstalledApp> apps) { m_state.setApps(std::move(apps)); }
    void setLeftovers(std::vector<Leftover> leftovers) {
        m_state.setLeftovers(std::move(leftovers));
    }
    void setJunk(std::vector<JunkFinding> junk) { m_state.setJunk(std::move(junk)); }
    void setSmartPhase(SmartPhase phase) { m_state.setSmartPhase(phase); }
    void setLastReport(std::optional<DeletionReport> report) {
        m_state.setLastReport(std::move(report));
    }
    void setDuplicates(std::vector<DuplicateGroup> groups) {
        m_state.setDuplicates(std::move(groups));
    }
    void setDuplicatesProgress(std::optional<double> fraction) {
        m_state.setDuplicatesProgress(fraction);
    }
    void setHasFullDiskAccess(bool granted) { m_state.setHasFullDiskAccess(granted); }
    void setFailures(std::vector<DeletionFailure> failures) {
        m_state.setFailures(std::move(failures));
    }
    void setExcludedRaw(std::string raw) { m_state.setExcludedRaw(std::move(raw)); }
    // The stack holds plain pointers, not nodes. The nodes they name, for example inside a scan
    // result the test also set, must stay alive for as long as the state may read them.
    void setExplorerStack(std::vector<const FileNode*> stack) {
        m_state.setExplorerStack(std::move(stack));
    }
    void setPlan(std::optional<DeletionPlan> plan) { m_state.setPlan(std::move(plan)); }

    void requestDeletion(QString title, std::vector<PlanItem> items) {
        m_state.requestDeletion(std::move(title), std::move(items));
    }
    // With the default empty `done`, the deletion runs with no completion for the test to wait on.
    void runDeletion(std::vector<DeletionRequest> requests, bool silently,
                     AppState::DeletionCompletion done = {}) {
        m_state.runDeletion(std::move(requests), silently, std::move(done));
    }
    void removeDeleted(const std::unordered_set<std::string>& paths) {
        m_state.removeDeleted(paths);
    }

    // The background record's own members.
    static void setLastAutoClean(BackgroundServices& background, std::optional<Timestamp> time) {
        background.setLastAutoClean(time);
    }
    static void setLastAutoCleanBytes(BackgroundServices& background, std::int64_t bytes) {
        background.setLastAutoCleanBytes(bytes);
    }
    static void setLowSpaceNotified(BackgroundServices& background, bool notified) {
        background.setLowSpaceNotified(notified);
    }

private:
    AppState& m_state;
};

} // namespace dorvale::test
