#pragma once

#include "inventory/DevItem.hpp"
#include "model/JunkFinding.hpp"
#include "model/ScanResult.hpp"
#include "platform/Locations.hpp"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

/// Finds what developers' tools can rebuild: dependency, environment and build folders in
/// the last scan's tree that the tool making them has marked as its own, and the items of the
/// developer junk rules.
///
/// Threads: the search is made in two steps. `prepareArtefactSearch` reads the scan's nodes
/// and touches no disk, so it runs on the GUI thread, which owns the tree; one walk over a
/// tree of a million nodes takes under 20 ms in an optimised build
/// (bench/RecommendationsBench.cpp). `finishArtefactSearch` reads the tools' marks on the
/// disk and belongs on a worker.
namespace dorvale {

/// An artefact folder of the scan counts only when its size is above this many bytes.
inline constexpr std::int64_t artefactFolderThreshold = 20'000'000;

/// What an artefact folder of this exact name (case-sensitive) holds and how it comes back,
/// in the current language; nothing for any other name.
[[nodiscard]] std::optional<std::string_view> artefactExplanation(std::string_view name);

/// A folder of the scan named like an artefact and large enough to be one, before its mark is
/// looked at.
struct ArtefactCandidate {
    DevItem item{};
    /// The folder's name, which says what mark to look for.
    std::string name{};
    /// The index of the nearest candidate it lies in, which always comes before it.
    std::optional<std::size_t> enclosing{};
};

/// What a search for developer artefacts needs, copied from the scan and the junk findings.
struct ArtefactSearch {
    std::vector<ArtefactCandidate> folders{};
    std::vector<DevItem> junkItems{};
};

/// The candidate folders of the scan, in the order a depth-first walk meets them (the last
/// child of a folder is searched first). The root itself is never one. Folders marked
/// deleted are skipped with everything in them, and packages are not entered. Candidates
/// are searched too, as their marks are not known yet. Folders in the home folder's
/// Library are left to the junk rules; they are still searched.
[[nodiscard]] std::vector<ArtefactCandidate> artefactCandidates(const ScanResult& scan,
                                                                const Locations& locations);

/// Whether the tool that makes a folder called `name` left its mark on the one at `path`:
/// a "venv" or ".venv" holds "pyvenv.cfg"; "node_modules", ".next" and ".turbo" have a
/// "package.json" beside them, and "Pods" a "Podfile"; "__pycache__" holds only ".pyc"
/// files; "DerivedData" holds Xcode's build folders ("Build" or "ModuleCache.noindex", of its
/// own or in a project's folder). A folder of the user's that only bears such a name is no
/// artefact. Reads the disk, never through a link.
[[nodiscard]] bool holdsToolMark(const std::string& path, std::string_view name);

/// The candidates whose mark holds, in their order, leaving out those inside another that
/// holds its mark. Reads the disk.
[[nodiscard]] std::vector<DevItem> confirmedArtefacts(std::vector<ArtefactCandidate> candidates);

/// One item for each item of every finding of a developer-group rule, in finding and item
/// order; findings of other groups are ignored.
[[nodiscard]] std::vector<DevItem> developerJunkItems(std::span<const JunkFinding> junk);

/// The candidate folders of `scan` (none without one) and the developer junk items, copied
/// for `finishArtefactSearch`. Reads nodes, never the disk.
[[nodiscard]] ArtefactSearch prepareArtefactSearch(const ScanResult* scan,
                                                   std::span<const JunkFinding> junk,
                                                   const Locations& locations);

/// The confirmed artefact folders followed by the developer junk items, each path once (the
/// first found). The list is not sorted. Reads the disk.
[[nodiscard]] std::vector<DevItem> finishArtefactSearch(ArtefactSearch search);

} // namespace dorvale
