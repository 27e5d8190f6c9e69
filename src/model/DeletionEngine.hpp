#pragma once

#include "model/DeletionReport.hpp"
#include "model/DeletionRequest.hpp"
#include "model/HistoryEntry.hpp"
#include "model/SafetyPolicy.hpp"
#include "platform/Clock.hpp"
#include "platform/FileError.hpp"
#include "platform/Result.hpp"
#include "platform/Trash.hpp"

#include <atomic>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace dorvale {

/// The outcome of one run: the report, and one history entry for each request carried
/// out, in request order.
struct DeletionOutcome {
    DeletionReport report{};
    std::vector<HistoryEntry> entries{};
};

/// What the caller sees of a run while it goes.
struct DeletionWatch {
    /// Read before each request: once it is set, the requests left are not started, so a run
    /// stops between two items.
    const std::atomic<bool>* stop = nullptr;
    /// Told on the run's thread of each history entry as soon as it is made, so the caller
    /// can record it before the run ends.
    std::function<void(const HistoryEntry&)> entryMade{};
};

/// The one place where the program removes files. The links among an item's folders are
/// resolved once as it is carried out, and the item is checked again with the safety policy
/// where it really lies: a path that is protected then, or riskier than the request's
/// confirmed risk, is never touched, whatever the request asks; otherwise the item is moved
/// to the Trash or deleted outright. A request that keeps copies (a duplicate's group) is
/// refused, with the other requests keeping the same copies, when one of them is gone or
/// changed since it was seen. Nothing is done through a symbolic link after that check: a
/// link is removed or trashed as the link itself, and a folder on the way swapped for a link
/// since makes the request fail. An outright removal that stops part-way is credited and
/// recorded with what went, and reported as partly deleted.
///
/// The engine does not write the history: its caller records the returned entries.
///
/// Threads: `perform` blocks on the disk and is meant for a worker thread. The engine holds
/// nothing between runs; the policy, the Trash and the clock are only read and must outlive
/// it, and the policy's workspace must be usable from the worker.
class DeletionEngine {
public:
    DeletionEngine(const SafetyPolicy& policy, const Trash& trash,
                   const Clock& clock = Clock::system());

    /// Carries out the requests strictly one after another, in the given order. Never fails
    /// as a whole: every request carried out or refused ends up in `deletedPaths`,
    /// `failures` or `skippedProtected`; the requests left when `watch` stops the run are in
    /// none of them.
    [[nodiscard]] DeletionOutcome perform(const std::vector<DeletionRequest>& requests,
                                          const DeletionWatch& watch = {}) const;

    /// One short sentence for the user about a failed file operation: a vanished item
    /// (ENOENT), missing permission (EACCES), an item the system protects or holds (EPERM),
    /// otherwise the error's own reason.
    [[nodiscard]] static std::string failureReason(const FileError& error);

    /// The Trash the engine moves items to, for the few removals that go there by a road
    /// of their own.
    [[nodiscard]] const Trash& trash() const { return m_trash; }

private:
    /// The kept copies of the requests that are gone or no longer as they were seen.
    [[nodiscard]] static std::set<std::string>
    changedKeptCopies(const std::vector<DeletionRequest>& requests);
    /// Refuses the request, as a failure naming the file, when a copy it keeps has changed;
    /// adds a copy found changed now to `changed`.
    [[nodiscard]] static bool refusedForKeptCopy(const DeletionRequest& request,
                                                 std::set<std::string>& changed,
                                                 DeletionReport& report);
    /// Carries out one request, step by step, unless a step refuses it; `changedCopies`
    /// is the run's list of kept copies found changed.
    void carryOut(const DeletionRequest& request, std::set<std::string>& changedCopies,
                  DeletionOutcome& outcome) const;
    void moveToTrash(const DeletionRequest& request, int parentFd, const std::string& target,
                     DeletionOutcome& outcome) const;
    void removeForGood(const DeletionRequest& request, int parentFd, const std::string& target,
                       DeletionOutcome& outcome) const;
    void record(const std::string& target, std::optional<std::string> trashPath, std::int64_t size,
                DeletionOutcome& outcome) const;

    const SafetyPolicy& m_policy;
    const Trash& m_trash;
    const Clock& m_clock;
};

} // namespace dorvale
