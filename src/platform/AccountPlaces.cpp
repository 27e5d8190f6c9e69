/*
 * Builds the account's grouped places from `Locations` alone, with no disk access. Each group is a
 * list of paths derived from the home folder and the XDG base folders. `ifFolder` turns an entry
 * into an empty path when the base folder it lies in is unset, and `withoutEmpty` then drops it,
 * so such entries vanish from the group. The browser profile group is the home-based profile
 * folder plus one folder per name in `chromiumFolders` under the configuration folder.
 */
#include "platform/AccountPlaces.hpp"

#include "platform/Paths.hpp"

#include <algorithm>
#include <string_view>

namespace dorvale {

namespace {

// The configuration folders of the Chromium family of browsers, each holding its profiles.
constexpr std::string_view chromiumFolders[] = {
    "google-chrome",  "google-chrome-beta",  "google-chrome-unstable", "chromium", "BraveSoftware",
    "microsoft-edge", "microsoft-edge-beta", "microsoft-edge-dev",     "vivaldi",  "opera",
    "opera-beta",     "yandex-browser",
};

std::vector<std::string> withoutEmpty(std::vector<std::string> paths) {
    // Erases in place and keeps the order of the remaining paths, which matters because each group
    // is tried in order.
    std::erase_if(paths, [](const std::string& path) { return path.empty(); });
    return paths;
}

std::vector<std::string> browserProfileFolders(const Locations& locations) {
    // Not checked here; an empty result is dropped later by `withoutEmpty` in `of`.
    std::vector<std::string> profiles = {locations.homePath(".mozilla/firefox")};
    if (!locations.configHome.empty()) {
        // These are added only when the configuration folder is known; otherwise the list holds
        // the single home-based entry.
        for (const std::string_view folder : chromiumFolders) {
            profiles.push_back(joinPath(locations.configHome, folder));
        }
    }
    return profiles;
}

// `path`, which lies in `folder`, or nothing when there is no such folder.
std::string ifFolder(const std::string& folder, std::string path) {
    // Only `folder` is tested; the caller has already built `path`, so the join runs anyway and
    // its result is discarded when the folder is empty.
    return folder.empty() ? std::string() : std::move(path);
}

} // namespace

AccountPlaces AccountPlaces::of(const Locations& l) {
    const std::string local = l.homePath(".local");
    // The same folder may sit in several groups, for example `local` in both `baseFolders` and
    // `appData`, since each group is judged on its own.
    return AccountPlaces{
        .baseFolders = withoutEmpty({local, l.configHome, l.dataHome, l.stateHome, l.cacheHome}),
        .keys = withoutEmpty({l.homePath(".ssh"), l.homePath(".gnupg"), l.homePath(".pki"),
                              ifFolder(l.dataHome, joinPath(l.dataHome, "keyrings")),
                              l.homePath(".password-store")}),
        .mail = withoutEmpty({l.homePath(".thunderbird"),
                              ifFolder(l.dataHome, joinPath(l.dataHome, "evolution")),
                              l.homePath("Mail"), l.homePath(".mail")}),
        .browserProfiles = withoutEmpty(browserProfileFolders(l)),
        .synced = {l.homePath("Dropbox"), l.homePath("Nextcloud")},
        .own = withoutEmpty({ifFolder(l.dataHome, l.applicationSupport()),
                             ifFolder(l.configHome, l.settingsFolder())}),
        .settings = withoutEmpty({l.configHome, l.dataHome}),
        .appData = withoutEmpty({l.stateHome, local, l.flatpakDataFolder(), l.snapDataFolder()}),
    };
}

} // namespace dorvale
