/*
 * Decides which items of the Library and of the packages' data folders are left over from
 * applications that are gone. `findLeftovers` lowercases the installed identifiers once, passes
 * each Library entry through `examine` (location, name test, ownership, workspace, then size),
 * appends the package leftovers and stable-sorts everything by size. `packageLeftovers` takes each
 * tool's installed names, adds the identifiers of listed applications of the same packaging, and
 * reports the other folders of that tool's data folder.
 */
#include "inventory/LeftoversFinder.hpp"

#include "model/Scanner.hpp"
#include "platform/FileDates.hpp"
#include "platform/FolderListing.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"
#include "platform/Tr.hpp"

#include <algorithm>

namespace dorvale::AppInventory {

namespace {

// The name with its ".plist", then ".savedState", then ".binarycookies" ending cut, each
// test made on what the previous one left and with its letter case.
std::string_view cutSuffixes(std::string_view name) {
    // The order matters: "com.x.y.savedState.plist" loses ".plist" and then ".savedState", leaving
    // "com.x.y".
    for (const std::string_view suffix : {".plist", ".savedState", ".binarycookies"}) {
        if (name.ends_with(suffix)) {
            name.remove_suffix(suffix.size());
        }
    }
    return name;
}

std::size_t nonEmptyPieces(std::string_view text) {
    std::size_t pieces = 0;
    std::size_t start = 0;
    // Testing `start <= size` still counts the piece after the last dot, and empty runs are
    // skipped: "a.b.c" gives 3, "com..x" gives 2, and "" gives 0.
    while (start <= text.size()) {
        const std::size_t dot = std::min(text.find('.', start), text.size());
        pieces += dot > start ? 1 : 0;
        start = dot + 1;
    }
    return pieces;
}

bool isReservedIdentifier(std::string_view lower, std::string_view ownPrefix) {
    // `lower` is already lowercased by the caller; only the prefix is lowercased here.
    if (lower.starts_with("com.apple.") || lower.starts_with("group.")) {
        return true;
    }
    // An empty prefix would match every name; it stands for no own identifier at all.
    return !ownPrefix.empty() && lower.starts_with(lowercased(ownPrefix));
}

bool belongsToInstalled(const std::string& lower, const std::set<std::string>& installed) {
    if (installed.contains(lower)) {
        return true;
    }
    // A name beneath an installed identifier must continue with a dot: with "com.foo.app"
    // installed, "com.foo.app.helper" belongs to it, but "com.foo.apprentice" does not.
    return std::any_of(installed.begin(), installed.end(), [&](const std::string& identifier) {
        return lower.size() > identifier.size() && lower.starts_with(identifier) &&
               lower[identifier.size()] == '.';
    });
}

// What the inventory lists as an installed application's data belongs to it whatever else
// its name looks like (a team prefix, a dotted bundle name): deleting it as a leftover would
// delete the data of an application still in use.
bool ownedByInstalled(std::string_view name, std::span<const InstalledApp> apps) {
    return std::any_of(apps.begin(), apps.end(),
                       [&](const InstalledApp& app) { return ownsLibraryItem(app, name); });
}

std::optional<Leftover> measuredLeftover(std::string path, std::string identifier,
                                         std::string_view location) {
    const std::int64_t size = Scanner::directorySize(path).bytes;
    // Folders under 65,536 bytes are dropped after the full size walk; the date may stay absent.
    if (size < leftoverMinimumSize) {
        return std::nullopt;
    }
    std::optional<Timestamp> modified = contentModificationDate(path);
    return Leftover{std::move(path), std::move(identifier), std::string(location), size, modified};
}

// The workspace look-up and the size walk are the expensive tests and come last.
std::optional<Leftover> examine(const LibraryEntry& entry, std::span<const InstalledApp> apps,
                                const std::set<std::string>& installed,
                                const Workspace& workspace) {
    if (!leftoverLocations().contains(entry.folder)) {
        return std::nullopt;
    }
    // The identifier keeps its letter case, while `installed` holds lowercased identifiers.
    std::optional<std::string> identifier = leftoverIdentifier(entry.name, installed);
    if (!identifier || ownedByInstalled(entry.name, apps) ||
        workspace.applicationPath(*identifier)) {
        return std::nullopt;
    }
    return measuredLeftover(entry.path, std::move(*identifier), entry.label);
}

// The folders of `dataFolder` named after none of `installed`.
void addPackageLeftovers(const std::string& dataFolder, const std::set<std::string>& installed,
                         std::string_view location, std::vector<Leftover>& leftovers) {
    for (std::string& name : sortedFolderNames(dataFolder)) {
        // Package names are compared as they stand, with their letter case, unlike Library names.
        if (installed.contains(name)) {
            continue;
        }
        // The path is joined before `name` is moved into the leftover's identifier.
        std::string path = joinPath(dataFolder, name);
        if (std::optional<Leftover> leftover =
                measuredLeftover(std::move(path), std::move(name), location)) {
            leftovers.push_back(std::move(*leftover));
        }
    }
}

std::set<std::string> withInstalled(std::set<std::string> ids, std::span<const InstalledApp> apps,
                                    AppPackaging packaging) {
    // Identifiers are added as the applications give them, not lowercased, to match the folder
    // names exactly.
    for (const InstalledApp& app : apps) {
        if (app.packaging == packaging && app.bundleID) {
            ids.insert(*app.bundleID);
        }
    }
    return ids;
}

} // namespace

std::vector<Leftover> packageLeftovers(std::span<const InstalledApp> apps,
                                       const Locations& locations) {
    std::vector<Leftover> leftovers;
    // An absent set means the installation could not be listed, so none of that tool's folders is
    // reported rather than all of them.
    if (std::optional<std::set<std::string>> flatpaks =
            AppPackages::installedFlatpakIds(locations)) {
        addPackageLeftovers(locations.flatpakDataFolder(),
                            withInstalled(std::move(*flatpaks), apps, AppPackaging::Flatpak),
                            tr("Flatpak App Data"), leftovers);
    }
    if (std::optional<std::set<std::string>> snaps = AppPackages::installedSnapNames(locations)) {
        addPackageLeftovers(locations.snapDataFolder(),
                            withInstalled(std::move(*snaps), apps, AppPackaging::Snap),
                            tr("Snap App Data"), leftovers);
    }
    return leftovers;
}

const std::set<LibraryFolder>& leftoverLocations() {
    // Built on the first call; a function-local static is initialised only once, even when several
    // threads call it.
    static const std::set<LibraryFolder> folders{
        LibraryFolder::ApplicationSupport,
        LibraryFolder::Caches,
        LibraryFolder::Containers,
        LibraryFolder::Preferences,
        LibraryFolder::SavedApplicationState,
        LibraryFolder::HttpStorages,
        LibraryFolder::WebKit,
        LibraryFolder::Logs,
    };
    return folders;
}

std::set<std::string> installedIdentifiers(std::span<const InstalledApp> apps) {
    std::set<std::string> identifiers;
    for (const InstalledApp& app : apps) {
        // An empty identifier names nothing; kept, it would claim every hidden file.
        if (app.bundleID && !app.bundleID->empty()) {
            identifiers.insert(lowercased(*app.bundleID));
        }
    }
    return identifiers;
}

std::optional<std::string> leftoverIdentifier(std::string_view name,
                                              const std::set<std::string>& installed,
                                              std::string_view ownPrefix) {
    // Example: "com.example.Editor.plist" gives "com.example.Editor", three pieces, and is
    // returned with that case unless it is installed or reserved; "com.example.plist" leaves two
    // pieces and gives nothing.
    const std::string_view identifier = cutSuffixes(name);
    const std::string lower = lowercased(identifier);
    if (nonEmptyPieces(lower) <= 2 || isReservedIdentifier(lower, ownPrefix) ||
        lower.find(' ') != std::string::npos || belongsToInstalled(lower, installed)) {
        return std::nullopt;
    }
    return std::string(identifier);
}

std::vector<Leftover> findLeftovers(std::span<const InstalledApp> apps, const Locations& locations,
                                    const Workspace& workspace, const AccessProbe& fullDiskAccess) {
    const std::set<std::string> installed = installedIdentifiers(apps);
    std::vector<Leftover> leftovers;
    for (const LibraryEntry& entry : listLibraryEntries(locations, fullDiskAccess)) {
        if (std::optional<Leftover> leftover = examine(entry, apps, installed, workspace)) {
            leftovers.push_back(std::move(*leftover));
        }
    }
    for (Leftover& leftover : packageLeftovers(apps, locations)) {
        leftovers.push_back(std::move(leftover));
    }
    // The stable sort keeps the Library's entries ahead of package folders of equal size.
    std::stable_sort(leftovers.begin(), leftovers.end(),
                     [](const Leftover& a, const Leftover& b) { return a.size > b.size; });
    return leftovers;
}

} // namespace dorvale::AppInventory
