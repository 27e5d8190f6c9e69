/*
 * Builds the list of installed applications with their sizes, the data folders they own and when
 * they were last used. collectApps lists the bundles and the home Library folders once, reads each
 * bundle through parallelMap, appends the Flatpak, Snap and AppImage apps from packagedApps, and
 * sorts everything by total size, largest first. A bundle's related items are the Library entries
 * that nameMatchesApp ties to its identifier or file name, while packaged apps get fixed data
 * folders under a per-id home. uninstallCommand gives a command line only for Flatpak and Snap
 * apps.
 */
#include "inventory/AppInventory.hpp"

#include "model/Scanner.hpp"
#include "platform/FileDates.hpp"
#include "platform/FileOperations.hpp"
#include "platform/FolderListing.hpp"
#include "platform/ParallelMap.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"
#include "platform/Tr.hpp"

#include <algorithm>
#include <array>

namespace dorvale::AppInventory {

namespace {

// Bundles whose identifier starts with this are marked isApple and get no related items.
constexpr std::string_view applePrefix = "com.apple.";

// Tries CFBundleDisplayName, then CFBundleName; with no bundle or neither key, falls back to the
// bundle's file name without its extension, so "/Applications/Foo.app" gives "Foo".
std::string displayName(const std::optional<Bundle>& bundle, std::string_view bundlePath) {
    if (bundle) {
        for (const std::string_view key : {"CFBundleDisplayName", "CFBundleName"}) {
            if (std::optional<std::string> name = bundle->infoString(key)) {
                return std::move(*name);
            }
        }
    }
    return std::string(nameWithoutExtension(lastComponent(bundlePath)));
}

// Every library entry is tested against the app and each match is measured on the spot, so this
// walks every owned folder; stable_sort then puts the largest first, equal sizes keeping library
// order.
std::vector<RelatedItem> relatedItems(const InstalledApp& app,
                                      std::span<const LibraryEntry> library) {
    std::vector<RelatedItem> items;
    for (const LibraryEntry& entry : library) {
        if (ownsLibraryItem(app, entry.name)) {
            items.push_back(
                {entry.path, entry.label, Scanner::directorySize(entry.path).bytes, entry.folder});
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const RelatedItem& a, const RelatedItem& b) { return a.size > b.size; });
    return items;
}

// The folders a package keeps the user's data in, as the inspector labels them.
struct DataFolder {
    std::string_view relativePath{};
    LibraryFolder folder = LibraryFolder::ApplicationSupport;
    std::string_view label{};
};

// Snap keeps all data in one folder, so its single entry has an empty relative path, which
// packageData takes as the home folder itself; every other packaging gets three subfolders.
std::vector<DataFolder> dataFolders(AppPackaging packaging) {
    if (packaging == AppPackaging::Snap) {
        return {{"", LibraryFolder::ApplicationSupport, tr("App Data")}};
    }
    return {
        {"cache", LibraryFolder::Caches, tr("Cache")},
        {"config", LibraryFolder::Preferences, tr("Settings")},
        {"data", LibraryFolder::ApplicationSupport, tr("App Data")},
    };
}

// home is the per-id folder under the snap or flatpak data folder; a data folder that is not
// Present is left out, so it yields no row at all rather than a zero-size one.
std::vector<RelatedItem> packageData(const DeployedApp& deployed, const Locations& locations) {
    const std::string home = deployed.packaging == AppPackaging::Snap
                                 ? joinPath(locations.snapDataFolder(), deployed.id)
                                 : joinPath(locations.flatpakDataFolder(), deployed.id);
    std::vector<RelatedItem> items;
    for (const DataFolder& data : dataFolders(deployed.packaging)) {
        std::string path = data.relativePath.empty() ? home : joinPath(home, data.relativePath);
        if (presenceOf(path) == Presence::Present) {
            const std::int64_t size = Scanner::directorySize(path).bytes;
            items.push_back({std::move(path), std::string(data.label), size, data.folder});
        }
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const RelatedItem& a, const RelatedItem& b) { return a.size > b.size; });
    return items;
}

// Compares the whole piece, lowercased, with a fixed list: "AMD64" matches, "amd64v2" does not.
bool isArchitecture(std::string_view piece) {
    static constexpr std::string_view architectures[] = {
        "x86_64", "x86-64", "amd64", "aarch64", "arm64",   "armhf", "armv7l", "arm",
        "i386",   "i686",   "x64",   "x86",     "linux64", "linux", "64bit",  "32bit"};
    const std::string lower = lowercased(piece);
    return std::find(std::begin(architectures), std::end(architectures), lower) !=
           std::end(architectures);
}

// One leading v or V is dropped, then the piece counts as a version if it starts with a digit:
// "v1.2" and "3rc" do, "v" and "beta" do not.
bool isVersion(std::string_view piece) {
    if (!piece.empty() && (piece.front() == 'v' || piece.front() == 'V')) {
        piece.remove_prefix(1);
    }
    return !piece.empty() && piece.front() >= '0' && piece.front() <= '9';
}

// Cuts one trailing piece that names an architecture or a version, with the separator before
// it; false when the name ends in neither.
bool cutTrailingPiece(std::string_view& name) {
    constexpr std::string_view separators = "-_ ";
    // "x86_64" holds a separator of its own, so the known names are tried whole first.
    for (const std::string_view architecture : {"x86_64", "x86-64"}) {
        // The suffix must be preceded by a separator: for "Tool-x86_64" (11 long) the character at
        // 11 - 6 - 1 = 4 is '-', so 7 characters go and "Tool" is left.
        if (name.size() > architecture.size() &&
            lowercased(name.substr(name.size() - architecture.size())) == architecture &&
            separators.find(name[name.size() - architecture.size() - 1]) !=
                std::string_view::npos) {
            name.remove_suffix(architecture.size() + 1);
            return true;
        }
    }
    const std::size_t separator = name.find_last_of(separators);
    // A separator at index 0 would leave an empty name, so a name such as "-1.0" is kept whole.
    if (separator == std::string_view::npos || separator == 0) {
        return false;
    }
    const std::string_view piece = name.substr(separator + 1);
    if (!isArchitecture(piece) && !isVersion(piece)) {
        return false;
    }
    // Only the last piece goes per call; "Tool_1.2_amd64" loses "_amd64" on one call and "_1.2" on
    // the next.
    name = name.substr(0, separator);
    return true;
}

// Keeps the later of the two; an absent candidate leaves latest as it was.
void keepLater(std::optional<Timestamp>& latest, std::optional<Timestamp> candidate) {
    if (candidate && (!latest || *candidate > *latest)) {
        latest = candidate;
    }
}

} // namespace

// The twelve Library subfolders under home, each with the label its related items show;
// listLibraryEntries walks them in this order.
std::span<const LibraryLocation> libraryLocations() {
    static const std::array<LibraryLocation, 12> table{{
        {LibraryFolder::ApplicationSupport, "Library/Application Support",
         tr("Application Support")},
        {LibraryFolder::Caches, "Library/Caches", tr("Caches")},
        {LibraryFolder::Containers, "Library/Containers", tr("Container")},
        {LibraryFolder::GroupContainers, "Library/Group Containers", tr("Group Container")},
        {LibraryFolder::Preferences, "Library/Preferences", tr("Preferences")},
        {LibraryFolder::SavedApplicationState, "Library/Saved Application State",
         tr("Window State")},
        {LibraryFolder::Logs, "Library/Logs", tr("Logs")},
        {LibraryFolder::HttpStorages, "Library/HTTPStorages", tr("Web Storage")},
        {LibraryFolder::WebKit, "Library/WebKit", tr("WebKit")},
        {LibraryFolder::Cookies, "Library/Cookies", tr("Cookies")},
        {LibraryFolder::LaunchAgents, "Library/LaunchAgents", tr("Launch Agent")},
        {LibraryFolder::ApplicationScripts, "Library/Application Scripts", tr("Scripts")},
    }};
    return table;
}

// Folders whose modification dates fallbackLastUsed does not take as a sign of use.
const std::set<LibraryFolder>& cacheAndLogDirs() {
    static const std::set<LibraryFolder> folders{LibraryFolder::Caches, LibraryFolder::Logs};
    return folders;
}

std::vector<InstalledApp> collectApps(const Locations& locations,
                                      const SpotlightMetadata& spotlight,
                                      const AccessProbe& fullDiskAccess, std::string_view locale) {
    const std::vector<std::string> bundles = scanInstalledApps(locations);
    // One listing serves every bundle; the workers only read it.
    const std::vector<LibraryEntry> library = listLibraryEntries(locations, fullDiskAccess);
    // Each bundle is read on the worker pool; readApp reads only its arguments and the shared
    // listing.
    std::vector<InstalledApp> apps =
        parallelMap(std::span<const std::string>(bundles),
                    [&](const std::string& path) { return readApp(path, library, spotlight); });
    for (InstalledApp& app : packagedApps(locations, locale)) {
        apps.push_back(std::move(app));
    }
    // Bundles and packaged apps are sorted together, largest total first, equal totals keeping
    // their order.
    std::stable_sort(apps.begin(), apps.end(), [](const InstalledApp& a, const InstalledApp& b) {
        return a.totalSize() > b.totalSize();
    });
    return apps;
}

std::vector<InstalledApp> packagedApps(const Locations& locations, std::string_view locale) {
    // Flatpak apps come first, then snaps; after both are read, the AppImages are appended.
    std::vector<DeployedApp> deployed = AppPackages::flatpakApps(locations, locale);
    for (DeployedApp& snap : AppPackages::snaps(locations, locale)) {
        deployed.push_back(std::move(snap));
    }
    std::vector<InstalledApp> apps =
        parallelMap(std::span<const DeployedApp>(deployed),
                    [&](const DeployedApp& app) { return readDeployedApp(app, locations); });
    const std::vector<std::string> appImages = AppPackages::appImages(locations);
    std::vector<InstalledApp> files =
        parallelMap(std::span<const std::string>(appImages), &readAppImage);
    std::move(files.begin(), files.end(), std::back_inserter(apps));
    return apps;
}

InstalledApp readDeployedApp(const DeployedApp& deployed, const Locations& locations) {
    InstalledApp app;
    app.path = deployed.path;
    // Without a desktop entry the id's last piece is the name a user knows it by.
    const std::string_view id = deployed.id;
    // When rfind finds no dot, npos + 1 wraps to 0 and the whole id is taken; "org.example.Tool"
    // gives "Tool", and an id ending in a dot gives an empty piece, so the id itself is used.
    const std::string_view lastPiece = id.substr(id.rfind('.') + 1);
    app.name = deployed.name.value_or(std::string(lastPiece.empty() ? id : lastPiece));
    app.bundleID = deployed.id;
    app.version = deployed.version;
    // appSize sums every storage folder of the deployment.
    for (const std::string& storage : deployed.storage) {
        app.appSize += Scanner::directorySize(storage).bytes;
    }
    app.related = packageData(deployed, locations);
    app.packaging = deployed.packaging;
    app.installation = deployed.installation;
    return app;
}

// An AppImage has no identifier and no related items, so uninstallCommand gives nullopt for it.
InstalledApp readAppImage(const std::string& path) {
    InstalledApp app;
    app.path = path;
    app.name = appImageName(lastComponent(path));
    app.appSize = Scanner::directorySize(path).bytes;
    app.packaging = AppPackaging::AppImage;
    return app;
}

// Strips a ".AppImage" ending in any case, then cuts architecture and version pieces until none is
// left: "Tool-1.4.2-x86_64.AppImage" gives "Tool-1.4.2", then "Tool". If the cutting leaves
// nothing, the stem is returned.
std::string appImageName(std::string_view fileName) {
    std::string_view stem = fileName;
    constexpr std::string_view ending = ".appimage";
    if (stem.size() > ending.size() &&
        lowercased(stem.substr(stem.size() - ending.size())) == ending) {
        stem.remove_suffix(ending.size());
    }
    std::string_view name = stem;
    while (cutTrailingPiece(name)) {
    }
    return std::string(name.empty() ? stem : name);
}

// Needs an identifier, and Flatpak also its installation, which goes before the id; the vector
// holds the program and then its arguments.
std::optional<std::vector<std::string>> uninstallCommand(const InstalledApp& app) {
    if (!app.bundleID) {
        return std::nullopt;
    }
    switch (app.packaging) {
    case AppPackaging::Flatpak:
        if (app.installation.empty()) {
            return std::nullopt;
        }
        return std::vector<std::string>{std::string(AppPackages::flatpakProgram), "uninstall",
                                        "--noninteractive", app.installation, *app.bundleID};
    case AppPackaging::Snap:
        return std::vector<std::string>{std::string(AppPackages::snapProgram), "remove",
                                        *app.bundleID};
    case AppPackaging::Bundle:
    case AppPackaging::AppImage:
        break;
    }
    return std::nullopt;
}

std::vector<std::string> scanInstalledApps(const Locations& locations) {
    return SystemWorkspace::applicationBundlePaths(locations);
}

std::vector<LibraryEntry> listLibraryEntries(const Locations& locations,
                                             const AccessProbe& fullDiskAccess) {
    // Without full disk access the Containers and GroupContainers folders are skipped rather than
    // listed.
    const bool granted = fullDiskAccess(locations);
    std::vector<LibraryEntry> entries;
    for (const LibraryLocation& location : libraryLocations()) {
        if (!granted && (location.folder == LibraryFolder::Containers ||
                         location.folder == LibraryFolder::GroupContainers)) {
            continue;
        }
        // Each entry keeps its path, its bare name for matching, the folder kind and the label.
        const std::string folder = locations.homePath(location.relativePath);
        for (std::string& name : sortedFolderNames(folder)) {
            std::string path = joinPath(folder, name);
            entries.push_back(
                {std::move(path), std::move(name), location.folder, std::string(location.label)});
        }
    }
    return entries;
}

InstalledApp readApp(const std::string& bundlePath, std::span<const LibraryEntry> library,
                     const SpotlightMetadata& spotlight) {
    const std::optional<Bundle> bundle = Bundle::open(bundlePath);
    InstalledApp app;
    app.path = bundlePath;
    app.name = displayName(bundle, bundlePath);
    app.bundleID = bundle ? bundle->bundleIdentifier() : std::nullopt;
    app.version = bundle ? bundle->infoString("CFBundleShortVersionString") : std::nullopt;
    app.appSize = Scanner::directorySize(bundlePath).bytes;
    // Apple bundles get no related items, and neither does a bundle without an identifier.
    app.isApple = app.bundleID && app.bundleID->starts_with(applePrefix);
    if (app.bundleID && !app.isApple) {
        app.related = relatedItems(app, library);
    }
    // An App Store install is recognised by a receipt inside Contents.
    app.isAppStore = presenceOf(joinPath(bundlePath, "Contents/_MASReceipt")) == Presence::Present;
    app.lastUsed = spotlightLastUsed(bundlePath, spotlight);
    // The Spotlight date comes first; only without one does fallbackLastUsed guess from the
    // executable's access date and the related items' modification dates.
    if (!app.lastUsed) {
        app.lastUsed = fallbackLastUsed(bundle, app.related);
    }
    return app;
}

bool nameMatchesApp(std::string_view entryName, std::string_view bundleID,
                    std::string_view bundleFileName) {
    // Everything matched here is removed with the application, and an empty identifier
    // would claim every hidden preference file.
    if (bundleID.empty()) {
        return false;
    }
    // Matching ignores case: for "com.example.tool", the names "com.example.tool",
    // "com.example.tool.plist", "com.example.tool.prefs.plist" and "group.com.example.tool" all
    // match.
    const std::string name = lowercased(entryName);
    const std::string identifier = lowercased(bundleID);
    if (name == identifier) {
        return true;
    }
    for (const std::string_view suffix :
         {".plist", ".savedstate", ".binarycookies", ".helper", ".shipit"}) {
        // The length test makes the suffix follow the identifier directly, so
        // "com.example.toolbox.plist" fails here and in every later test.
        if (name.size() == identifier.size() + suffix.size() && name.starts_with(identifier) &&
            name.ends_with(suffix)) {
            return true;
        }
    }
    if (name.starts_with(identifier + ".") && name.ends_with(".plist")) {
        return true;
    }
    // Only the first dot splits off a prefix, so "team.com.example.tool" matches but
    // "a.b.com.example.tool" does not.
    const std::size_t dot = name.find('.');
    if (dot != std::string::npos && std::string_view(name).substr(dot + 1) == identifier) {
        return true;
    }
    // A bundle file name under four characters never matches by name, so "Foo.app" cannot claim a
    // "foo" folder; a longer one matches an entry of the same name, case aside.
    if (characterCount(bundleFileName) < 4) {
        return false;
    }
    return name == lowercased(bundleFileName);
}

// Apps without an identifier own nothing; the bundle's file name without extension is the fallback
// name.
bool ownsLibraryItem(const InstalledApp& app, std::string_view entryName) {
    return app.bundleID &&
           nameMatchesApp(entryName, *app.bundleID, nameWithoutExtension(lastComponent(app.path)));
}

std::optional<Timestamp> spotlightLastUsed(const std::string& bundlePath,
                                           const SpotlightMetadata& spotlight) {
    return spotlight.lastUsedDate(bundlePath);
}

std::optional<Timestamp> fallbackLastUsed(const std::optional<Bundle>& bundle,
                                          std::span<const RelatedItem> related) {
    std::optional<Timestamp> latest;
    if (bundle) {
        if (const std::optional<std::string> executable = bundle->executablePath()) {
            keepLater(latest, contentAccessDate(*executable));
        }
    }
    for (const RelatedItem& item : related) {
        if (!cacheAndLogDirs().contains(item.folder)) {
            keepLater(latest, contentModificationDate(item.path));
        }
    }
    return latest;
}

// Without an identifier an app is never reported running; otherwise the workspace's running
// identifiers are fetched once per call and matched exactly.
bool isRunning(const std::optional<std::string>& bundleID, const Workspace& workspace) {
    if (!bundleID) {
        return false;
    }
    const std::vector<std::string> running = workspace.runningBundleIdentifiers();
    return std::find(running.begin(), running.end(), *bundleID) != running.end();
}

} // namespace dorvale::AppInventory
