/*
 * Reorders each duplicate group so that its first file, the copy to keep, is the first one in the
 * group's order whose path lies outside every place the program offers to clean. Paths are looked
 * up through a map from node to the candidate's path, and the junk rules' base folders are worked
 * out once per call and shared by all groups. A group with no such file is left as it was.
 */
#include "inventory/KeptCopyChoice.hpp"

#include "inventory/DeveloperArtefacts.hpp"
#include "model/JunkRule.hpp"
#include "platform/Paths.hpp"

#include <algorithm>
#include <string>
#include <unordered_map>

namespace dorvale {

namespace {

// ".Trash" matches exactly; ".Trash-" with anything after it, such as ".Trash-501", matches by
// prefix.
bool isTrashFolderName(std::string_view name) {
    return name == ".Trash" || name.starts_with(".Trash-");
}

// The home Trash, or the Trash of another volume: a ".Trash" or ".Trash-<uid>" folder.
bool liesInTrash(std::string_view path, const Locations& locations) {
    if (path.starts_with(locations.homeTrash() + "/")) {
        return true;
    }
    // Each component between two slashes is tested; the last one is never tested, so an item that
    // is itself named ".Trash" does not count. For "/Volumes/X/.Trash-501/a" the components
    // "Volumes", "X" and ".Trash-501" are tested, and the third matches.
    for (std::size_t slash = path.find('/'); slash != std::string_view::npos;) {
        const std::size_t next = path.find('/', slash + 1);
        if (next != std::string_view::npos &&
            isTrashFolderName(path.substr(slash + 1, next - slash - 1))) {
            return true;
        }
        slash = next;
    }
    return false;
}

bool liesInArtefact(std::string_view path) {
    // Walks from the item's parent up towards the root, stopping before "/" itself, so every
    // enclosing folder is tried.
    for (std::string_view folder = parentPath(path); folder.size() > 1;
         folder = parentPath(folder)) {
        const std::string_view name = lastComponent(folder);
        // The name test comes first, so the disk is read for a tool mark only for folders whose
        // name is a known artefact.
        if (artefactExplanation(name) && holdsToolMark(std::string(folder), name)) {
            return true;
        }
    }
    return false;
}

// In a Trash, inside a junk rule's base folder, or inside a developer artefact that its tool
// marked as its own: where the program offers to clean.
bool liesInCleanablePlace(std::string_view path, const Locations& locations,
                          const JunkRule::PlaceFolders& junkPlaces) {
    return liesInTrash(path, locations) || JunkRule::ruleForPath(path, junkPlaces) != nullptr ||
           liesInArtefact(path);
}

} // namespace

void keepCopiesOutsideCleanablePlaces(std::vector<DuplicateGroup>& groups,
                                      std::span<const DuplicateCandidate> candidates,
                                      const Locations& locations) {
    // The views point into `candidates`, which outlive this call; a node missing from the map has
    // no known path.
    std::unordered_map<const FileNode*, std::string_view> paths;
    for (const DuplicateCandidate& candidate : candidates) {
        paths.emplace(candidate.node, candidate.path);
    }
    const JunkRule::PlaceFolders junkPlaces = JunkRule::placeFolders(locations);
    const auto keepable = [&](const FileNode* file) {
        const auto path = paths.find(file);
        // A file with no path in the candidates is never chosen.
        return path != paths.end() && !liesInCleanablePlace(path->second, locations, junkPlaces);
    };
    for (DuplicateGroup& group : groups) {
        const auto kept = std::find_if(group.files.begin(), group.files.end(), keepable);
        if (kept != group.files.end()) {
            // Rotating just the chosen file to the front leaves the other files in their relative
            // order.
            std::rotate(group.files.begin(), kept, kept + 1);
        }
    }
}

} // namespace dorvale
