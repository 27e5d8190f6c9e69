/*
 * Resolves a junk place to real folders and tells, from the path text alone, where a path lies
 * against it. folder turns the root and path into one normalised folder through rootFolder. When
 * inEach is set, baseFolders lists that folder and reaches the same subfolder inside each child
 * folder. locateIn splits a path into base or child by peeling off components with beneath and
 * firstComponent, and picks then decides whether a child name counts as an item. An empty folder
 * string means the place does not exist for these locations, and every query on it answers
 * nothing.
 */
#include "model/JunkPlace.hpp"

#include "platform/FolderListing.hpp"
#include "platform/Paths.hpp"
#include "platform/RotatedLogs.hpp"

namespace dorvale {

namespace {

std::string rootFolder(JunkPlace::Root root, const Locations& locations) {
    using Root = JunkPlace::Root;
    switch (root) {
    case Root::Home:
        return locations.home;
    case Root::CacheHome:
        return locations.cacheHome;
    case Root::StateHome:
        return locations.stateHome;
    case Root::DataHome:
        return locations.dataHome;
    case Root::Downloads:
        // Downloads, Trash and FlatpakApps come back empty when the location they derive from is
        // empty, so folder() yields "" and the place drops out of every later query.
        return locations.home.empty() ? std::string() : locations.downloadsFolder();
    case Root::Trash:
        return locations.dataHome.empty() ? std::string() : locations.trashFolder();
    case Root::FlatpakApps:
        return locations.home.empty() ? std::string() : locations.flatpakDataFolder();
    case Root::System:
        return locations.systemPath("/");
    }
    // Reached only for a value outside the enumerators; the empty folder disables the place.
    return {};
}

// What follows `folder` + "/" in `path`; nothing when the path does not lie beneath it.
std::optional<std::string_view> beneath(std::string_view path, std::string_view folder) {
    // A root of "/" needs its own test, since folder + "/" would be "//"; "/" itself gives
    // nothing.
    if (folder == "/") {
        return path.size() > 1 && path.starts_with('/') ? std::optional(path.substr(1))
                                                        : std::nullopt;
    }
    // With folder "/a/c": "/a/c/x/y" gives "x/y", "/a/cx" fails the separator check and "/a/c/"
    // fails the size check, so an empty remainder is never returned.
    if (path.size() <= folder.size() + 1 || !path.starts_with(folder) ||
        path[folder.size()] != '/') {
        return std::nullopt;
    }
    return path.substr(folder.size() + 1);
}

std::string_view firstComponent(std::string_view rest) {
    // No slash gives npos, which takes the whole rest: "x/y" gives "x", and "x" gives "x".
    return rest.substr(0, rest.find('/'));
}

// Where `path` lies against one base folder whose children are the items.
std::optional<JunkPlace::Position> against(std::string_view path, std::string_view base) {
    if (path == base) {
        return JunkPlace::Position{.isBase = true};
    }
    if (const auto rest = beneath(path, base)) {
        // child views the caller's path, so that path must outlive the returned Position.
        return JunkPlace::Position{.child = firstComponent(*rest)};
    }
    return std::nullopt;
}

} // namespace

std::string JunkPlace::folder(const Locations& locations) const {
    const std::string start = rootFolder(root, locations);
    if (start.empty()) {
        return {};
    }
    return normalizePath(path.empty() ? start : joinPath(start, path));
}

std::vector<std::string> JunkPlace::baseFolders(const Locations& locations) const {
    std::string top = folder(locations);
    if (top.empty()) {
        return {};
    }
    if (!inEach) {
        return {std::move(top)};
    }
    std::vector<std::string> bases;
    // A top that cannot be listed gives no bases at all. Only entries the listing marks as folders
    // contribute, each joined with inEach: top T with inEach "cache" gives T/<name>/cache for each
    // such folder.
    for (const FolderEntry& entry : listFolderEntries(top).value_or(std::vector<FolderEntry>())) {
        if (entry.isFolder) {
            bases.push_back(joinPath(joinPath(top, entry.name), *inEach));
        }
    }
    return bases;
}

std::optional<JunkPlace::Position> JunkPlace::locate(std::string_view path,
                                                     const Locations& locations) const {
    return locateIn(path, folder(locations));
}

std::optional<JunkPlace::Position> JunkPlace::locateIn(std::string_view path,
                                                       std::string_view top) const {
    if (top.empty()) {
        return std::nullopt;
    }
    if (!inEach) {
        return against(path, top);
    }
    // The folder of each application, then the place inside it.
    const auto rest = beneath(path, top);
    if (!rest) {
        return std::nullopt;
    }
    const std::string_view each = firstComponent(*rest);
    // With top T and inEach "cache": "T/app/cache/f" leaves "/cache/f" after dropping "app", which
    // against "/cache" reads as child "f". "T/app/cache" is the base itself, and "T/app" leaves
    // "", which gives nothing. The disk is not consulted, so any first component counts.
    return against(rest->substr(each.size()), "/" + *inEach);
}

bool JunkPlace::picks(std::string_view name) const {
    switch (pick) {
    case Pick::Any:
        return true;
    case Pick::Listed:
        // Listed and Unlisted split the names between them, so two places with equal names and
        // opposite picks never take the same child.
        return names.contains(name);
    case Pick::Unlisted:
        return !names.contains(name);
    case Pick::RotatedLogs:
        return isRotatedLogName(name);
    }
    return false;
}

} // namespace dorvale
