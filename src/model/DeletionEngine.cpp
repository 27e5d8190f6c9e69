#include "model/DeletionEngine.hpp"

#include "platform/FileOperations.hpp"
#include "platform/FileVersion.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"
#include "platform/Tr.hpp"
#include "platform/TreeSurvey.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace dorvale {

namespace {

DeletionFailure failure(const std::string& path, std::string_view reason) {
    return DeletionFailure{.id = Uuid::random(), .path = path, .reason = std::string(reason)};
}

// A refusal in a folder that belongs to someone else, the system's logs for one, can only be
// overcome by an administrator, and the sentence says so; in the user's own folder it says
// what the failure says.
std::string removalFailureReason(int parentFd, const FileError& error) {
    struct stat folder {};
    if (error.code == EACCES && ::fstat(parentFd, &folder) == 0 && folder.st_uid != ::geteuid()) {
        return std::string(tr("No permission. Only an administrator can remove it: its folder "
                              "belongs to the system or another user."));
    }
    return DeletionEngine::failureReason(error);
}

} // namespace

DeletionEngine::DeletionEngine(const SafetyPolicy& policy, const Trash& trash, const Clock& clock)
    : m_policy(policy)
    , m_trash(trash)
    , m_clock(clock) {}

DeletionOutcome DeletionEngine::perform(const std::vector<DeletionRequest>& requests,
                                        const DeletionWatch& watch) const {
    DeletionOutcome outcome;
    // Checked for the whole run before anything goes, so that a duplicate group whose kept
    // copy changed loses none of its copies, not only those after the first.
    std::set<std::string> changed = changedKeptCopies(requests);
    for (const DeletionRequest& request : requests) {
        if (watch.stop != nullptr && watch.stop->load()) {
            break;
        }
        const std::size_t made = outcome.entries.size();
        carryOut(request, changed, outcome);
        if (watch.entryMade && outcome.entries.size() > made) {
            watch.entryMade(outcome.entries.back());
        }
    }
    return outcome;
}

std::set<std::string>
DeletionEngine::changedKeptCopies(const std::vector<DeletionRequest>& requests) {
    std::set<std::string> changed;
    std::set<std::string> checked;
    for (const DeletionRequest& request : requests) {
        for (const KeptCopy& kept : request.keptCopies) {
            if (checked.insert(kept.path).second && FileVersion::at(kept.path) != kept.version) {
                changed.insert(kept.path);
            }
        }
    }
    return changed;
}

// A copy goes only while every copy its group keeps is still the file the search read: one
// edited, replaced (by a link, say) or removed since may have been the last of the content.
// Looked at again right before the copy goes, in case it changed during the run.
bool DeletionEngine::refusedForKeptCopy(const DeletionRequest& request,
                                        std::set<std::string>& changed, DeletionReport& report) {
    for (const KeptCopy& kept : request.keptCopies) {
        if (changed.contains(kept.path) || FileVersion::at(kept.path) != kept.version) {
            changed.insert(kept.path);
            std::string reason(tr("“%1” changed since the search; search again."));
            reason.replace(reason.find("%1"), 2, toValidUtf8(lastComponent(kept.path)));
            report.failures.push_back(failure(request.path, reason));
            return true;
        }
    }
    return false;
}

void DeletionEngine::carryOut(const DeletionRequest& request, std::set<std::string>& changedCopies,
                              DeletionOutcome& outcome) const {
    DeletionReport& report = outcome.report;
    // A relative path would be taken against the working directory, which says nothing
    // about the item the request was made for.
    if (!request.path.starts_with('/')) {
        report.failures.push_back(
            failure(request.path, tr("This isn’t a complete path, so the item was left alone.")));
        return;
    }
    if (refusedForKeptCopy(request, changedCopies, report)) {
        return;
    }
    // Links among the item's folders (a home reached through a linked folder, a chosen folder
    // given by a link) are followed once, here; the item itself never is. From now on the
    // item is judged and acted on where it really lies.
    Result<std::string> resolved = resolveFolders(request.path, FileOperation::Remove);
    if (!resolved.ok()) {
        report.failures.push_back(failure(request.path, failureReason(resolved.error())));
        return;
    }
    const std::string& target = resolved.value();
    // What the user confirmed is the item at the risk its plan showed; one that has become
    // riskier since is not what they agreed to, and a protected one is never touched.
    SafetyVerdict verdict = m_policy.verdict(target);
    if (verdict.risk == Risk::Protected || verdict.risk > request.confirmedRisk) {
        report.skippedProtected.push_back(failure(request.path, verdict.reason));
        return;
    }
    // The folder judged is opened without following any link, so a folder on the way swapped
    // for a link since makes the act fail, and the item acted on is the one judged.
    Result<Descriptor> parent = openFolderWithoutLinks(parentPath(target), FileOperation::Remove);
    if (!parent.ok()) {
        report.failures.push_back(failure(request.path, failureReason(parent.error())));
        return;
    }
    if (request.removal == Removal::Trash) {
        moveToTrash(request, parent.value().get(), target, outcome);
    } else {
        removeForGood(request, parent.value().get(), target, outcome);
    }
}

void DeletionEngine::moveToTrash(const DeletionRequest& request, int parentFd,
                                 const std::string& target, DeletionOutcome& outcome) const {
    // Credited is what the item occupies as it goes, not what it occupied when it was
    // proposed: it may have been replaced since, by a small link for one.
    const std::int64_t size = surveyTree(parentFd, std::string(lastComponent(target))).allocated;
    Result<std::string> moved = m_trash.moveToTrash(parentFd, target);
    if (!moved.ok()) {
        outcome.report.failures.push_back(
            failure(request.path, removalFailureReason(parentFd, moved.error())));
        return;
    }
    outcome.report.movedToTrash += size;
    outcome.report.deletedPaths.push_back(request.path);
    record(target, std::move(moved).value(), size, outcome);
}

void DeletionEngine::removeForGood(const DeletionRequest& request, int parentFd,
                                   const std::string& target, DeletionOutcome& outcome) const {
    const RemovalOutcome removed =
        removeEntryForGood(parentFd, std::string(lastComponent(target)), target);
    DeletionReport& report = outcome.report;
    if (!removed.result.ok() && removed.removedEntries == 0) {
        report.failures.push_back(
            failure(request.path, removalFailureReason(parentFd, removed.result.error())));
        return;
    }
    // What went is gone for good, also when the removal stopped part-way: it is credited and
    // recorded, and the item is reported as partly deleted.
    report.freed += removed.removedBytes;
    if (removed.result.ok()) {
        report.deletedPaths.push_back(request.path);
    } else {
        report.partlyDeletedPaths.push_back(request.path);
        report.failures.push_back(
            failure(request.path, std::string(tr("Only part of it was deleted.")) + " " +
                                      failureReason(removed.result.error())));
    }
    record(target, std::nullopt, removed.removedBytes, outcome);
}

// The original path is the one the Trash recorded, so the entry can be restored.
void DeletionEngine::record(const std::string& target, std::optional<std::string> trashPath,
                            std::int64_t size, DeletionOutcome& outcome) const {
    outcome.entries.push_back(HistoryEntry{.id = Uuid::random(),
                                           .date = m_clock.now(),
                                           .originalPath = target,
                                           .trashPath = std::move(trashPath),
                                           .size = size,
                                           .restored = false});
}

std::string DeletionEngine::failureReason(const FileError& error) {
    switch (error.code) {
    case ENOENT:
        return std::string(tr("No longer exists."));
    case EACCES:
        return std::string(
            tr("No permission. It may need Full Disk Access, or it belongs to another user."));
    case EPERM:
        return std::string(tr("Protected by macOS or in use."));
    default:
        return error.reason();
    }
}

} // namespace dorvale
