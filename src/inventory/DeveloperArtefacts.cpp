#include "inventory/DeveloperArtefacts.hpp"

#include "inventory/InstalledApp.hpp"
#include "model/MatchingPath.hpp"
#include "platform/FolderListing.hpp"
#include "platform/Paths.hpp"
#include "platform/Tr.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace dorvale {

namespace {

using Explanations = std::unordered_map<std::string_view, std::string_view>;

const Explanations& explanations() {
    static const Explanations table = {
        {"node_modules", tr("Node dependencies. `npm install` restores them.")},
        {".venv", tr("Python virtual environment.")},
        {"venv", tr("Python virtual environment.")},
        {"Pods", tr("CocoaPods dependencies. `pod install` restores them.")},
        {".next", tr("Next.js build output.")},
        {".turbo", tr("Turborepo cache.")},
        {"DerivedData", tr("Xcode intermediate builds.")},
        {"__pycache__", tr("Python bytecode.")},
    };
    return table;
}

struct Walk {
    const Locations& locations;
    /// The home folder's Library with a trailing slash, as matching paths write it.
    std::string library;
    std::vector<ArtefactCandidate> found{};
};

// A folder still to search, with the nearest candidate it lies in.
struct Pending {
    const FileNode* folder = nullptr;
    std::optional<std::size_t> enclosing{};
};

DevItem folderItem(const FileNode& folder, std::string path, std::string_view detail) {
    const FileNode* project = folder.parent();
    std::string title(project != nullptr ? project->name() : std::string_view());
    title += " / ";
    title += folder.name();
    return DevItem{
        .path = std::move(path),
        .title = std::move(title),
        .detail = std::string(detail),
        .size = folder.size(),
        // The project folder changes when its sources do; the artefact folder itself is
        // rewritten by every install or build, so its own date says little.
        .lastTouched = project != nullptr ? project->modified() : folder.modified(),
        .removal = Removal::Permanent,
    };
}

/// Notes `folder` when its name and size are an artefact's; its index if it was.
std::optional<std::size_t> note(Walk& walk, const FileNode& folder,
                                std::optional<std::size_t> enclosing) {
    const auto detail = artefactExplanation(folder.name());
    if (!detail) {
        return std::nullopt;
    }
    std::string path = folder.path();
    const MatchingPath matching = MatchingPath::ofRealPath(path, walk.locations.dataVolume);
    if (matching.text().starts_with(walk.library)) {
        return std::nullopt;
    }
    walk.found.push_back(ArtefactCandidate{.item = folderItem(folder, std::move(path), *detail),
                                           .name = std::string(folder.name()),
                                           .enclosing = enclosing});
    return walk.found.size() - 1;
}

/// Notes the candidates among the children of `pending` and queues every child to search,
/// candidates too: a folder named like an artefact may be the user's own, and then what
/// lies inside it counts. A folder no larger than an artefact must be holds none, as nothing
/// in it is larger than itself, so most of a tree is never entered.
void visit(Walk& walk, const Pending& pending, std::vector<Pending>& queue) {
    for (const FileNode* child : pending.folder->children()) {
        if (!child->isDirectory() || child->size() <= artefactFolderThreshold || child->deleted()) {
            continue;
        }
        const std::optional<std::size_t> noted = note(walk, *child, pending.enclosing);
        if (!child->isPackage()) {
            queue.push_back({child, noted ? noted : pending.enclosing});
        }
    }
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool isFolder(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Bytecode folders hold compiled modules and nothing else.
bool holdsOnlyBytecode(const std::string& path) {
    const auto entries = listFolderEntries(path);
    return entries && !entries->empty() && std::ranges::all_of(*entries, [&](const auto& entry) {
               return entry.name.ends_with(".pyc") && isRegularFile(joinPath(path, entry.name));
           });
}

// Xcode's derived data: its module cache, or build folders, of its own or per project.
bool holdsXcodeBuilds(const std::string& path) {
    const auto entries = listFolderEntries(path);
    return entries && std::ranges::any_of(*entries, [&](const FolderEntry& entry) {
               return entry.isFolder &&
                      (entry.name == "Build" || entry.name == "ModuleCache.noindex" ||
                       isFolder(joinPath(joinPath(path, entry.name), "Build")));
           });
}

DevItem junkItem(const JunkRule& rule, const JunkItem& item) {
    std::string title = rule.title;
    title += " · ";
    title += lastComponent(item.id);
    return DevItem{
        .path = item.id,
        .title = std::move(title),
        .detail = rule.explanation,
        .size = item.size,
        .lastTouched = item.modified.value_or(distantPast),
        .removal = rule.removal,
    };
}

} // namespace

std::optional<std::string_view> artefactExplanation(std::string_view name) {
    const Explanations& table = explanations();
    const auto found = table.find(name);
    if (found == table.end()) {
        return std::nullopt;
    }
    return found->second;
}

bool holdsToolMark(const std::string& path, std::string_view name) {
    const std::string beside(parentPath(path));
    if (name == "venv" || name == ".venv") {
        return isRegularFile(joinPath(path, "pyvenv.cfg"));
    }
    if (name == "node_modules" || name == ".next" || name == ".turbo") {
        return isRegularFile(joinPath(beside, "package.json"));
    }
    if (name == "Pods") {
        return isRegularFile(joinPath(beside, "Podfile"));
    }
    if (name == "__pycache__") {
        return holdsOnlyBytecode(path);
    }
    if (name == "DerivedData") {
        return holdsXcodeBuilds(path);
    }
    return false;
}

std::vector<ArtefactCandidate> artefactCandidates(const ScanResult& scan,
                                                  const Locations& locations) {
    Walk walk{.locations = locations,
              .library = joinPath(locations.matchingForm().home, "Library/")};
    if (scan.root == nullptr) {
        return {};
    }
    // An explicit stack rather than recursion: scanned trees can be deeper than the call
    // stack allows.
    std::vector<Pending> queue{{scan.root, std::nullopt}};
    while (!queue.empty()) {
        const Pending pending = queue.back();
        queue.pop_back();
        visit(walk, pending, queue);
    }
    return std::move(walk.found);
}

std::vector<DevItem> confirmedArtefacts(std::vector<ArtefactCandidate> candidates) {
    std::vector<bool> confirmed(candidates.size());
    std::vector<DevItem> items;
    // Candidates come after the one they lie in, so each enclosing folder is decided first.
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        ArtefactCandidate& candidate = candidates[i];
        bool inConfirmed = false;
        for (auto above = candidate.enclosing; above && !inConfirmed;
             above = candidates[*above].enclosing) {
            inConfirmed = confirmed[*above];
        }
        // Nothing inside a confirmed artefact is listed on its own, so its mark is not read.
        confirmed[i] = inConfirmed || holdsToolMark(candidate.item.path, candidate.name);
        if (confirmed[i] && !inConfirmed) {
            items.push_back(std::move(candidate.item));
        }
    }
    return items;
}

std::vector<DevItem> developerJunkItems(std::span<const JunkFinding> junk) {
    std::vector<DevItem> items;
    for (const JunkFinding& finding : junk) {
        if (finding.rule.group != JunkGroup::Developer) {
            continue;
        }
        for (const JunkItem& item : finding.items) {
            items.push_back(junkItem(finding.rule, item));
        }
    }
    return items;
}

ArtefactSearch prepareArtefactSearch(const ScanResult* scan, std::span<const JunkFinding> junk,
                                     const Locations& locations) {
    ArtefactSearch search;
    if (scan != nullptr) {
        search.folders = artefactCandidates(*scan, locations);
    }
    search.junkItems = developerJunkItems(junk);
    return search;
}

std::vector<DevItem> finishArtefactSearch(ArtefactSearch search) {
    std::vector<DevItem> items = confirmedArtefacts(std::move(search.folders));
    // A path that both sources find is listed once: twice, it would be counted twice and
    // planned twice, and the second removal would fail on an item already gone.
    std::unordered_set<std::string> seen;
    for (const DevItem& item : items) {
        seen.insert(item.path);
    }
    for (DevItem& item : search.junkItems) {
        if (seen.insert(item.path).second) {
            items.push_back(std::move(item));
        }
    }
    return items;
}

} // namespace dorvale
