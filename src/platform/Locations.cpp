/*
 * Builds the set of root folders from the process environment, or from a fixture root for tests,
 * and derives every other folder by joining fixed relative names onto those roots. fromEnvironment
 * settles the home folder first, because the data, config, cache and state fallbacks all join
 * beneath it, and resolves links in the finished set last. matchingForm rewrites a built set into
 * the form matching paths use. The remaining accessors only join a root with a fixed name, and
 * system locations go through systemPath so that a fixture root applies to them as well.
 */
#include "platform/Locations.hpp"

#include "platform/FileOperations.hpp"
#include "platform/Paths.hpp"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

namespace dorvale {

namespace {

// An unset variable, an empty one, or one not starting with '/' all give "", which callers take as
// "use the default"; for example, HOME=relative/dir gives "" and the password database is
// consulted instead.
std::string absoluteVariable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] != '/') {
        return {};
    }
    return normalizePath(value);
}

std::string homeFromPasswordDatabase() {
    // sysconf answers -1 when the system sets no limit, and the buffer then falls back to 16384
    // bytes.
    long bufferSize = sysconf(_SC_GETPW_R_SIZE_MAX);
    std::string buffer(bufferSize > 0 ? static_cast<std::size_t>(bufferSize) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    // A failed lookup, no entry for this uid, or a missing or relative home folder all give "/"
    // rather than an empty path.
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/') {
        return "/";
    }
    return normalizePath(found->pw_dir);
}

std::string variableOr(const char* name, const std::string& home, std::string_view fallback) {
    std::string value = absoluteVariable(name);
    return value.empty() ? joinPath(home, fallback) : value;
}

// The entries of the cache and state folders are offered for cleaning, so one that is the
// home folder, or holds it, would offer the whole account: the default stands in for it.
std::string cleanableVariableOr(const char* name, const std::string& home,
                                std::string_view fallback) {
    std::string value = absoluteVariable(name);
    // With home /home/u, XDG_CACHE_HOME=/home/u or XDG_CACHE_HOME=/ gives /home/u/.cache, while
    // /home/u/cache is kept as it is.
    return value.empty() || isSameOrInside(home, value) ? joinPath(home, fallback) : value;
}

// The absolute folders of a ':'-separated list; a relative one is ignored, as the
// directory specification asks.
std::vector<std::string> absoluteFolders(const char* name) {
    std::vector<std::string> folders;
    const char* value = std::getenv(name);
    std::string_view rest = value == nullptr ? std::string_view() : std::string_view(value);
    // Each ':'-separated field that starts with '/' is kept in order, and empty fields and a
    // trailing ':' add nothing, so "/etc/xdg::rel:/opt/x:" gives /etc/xdg and /opt/x.
    while (!rest.empty()) {
        const auto colon = rest.find(':');
        const std::string_view folder = rest.substr(0, colon);
        if (folder.starts_with('/')) {
            folders.push_back(normalizePath(std::string(folder)));
        }
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return folders;
}

// The folders where they really are: with a home reached through a linked folder (/home ->
// /var/home) or an XDG folder set through a link, the paths of a scan, of the items deleted
// and of these folders must agree, or nothing would match the home or its rules.
Locations resolvedLinks(Locations locations) {
    // runtimeDir, dataVolume and systemRoot keep the form they were given; only these five
    // folders, the named standard folders and the system config folders are resolved.
    for (std::string* folder : {&locations.home, &locations.dataHome, &locations.configHome,
                                &locations.cacheHome, &locations.stateHome}) {
        *folder = resolvedPath(*folder);
    }
    for (auto& [key, folder] : locations.userDirs) {
        folder = resolvedPath(folder);
    }
    for (std::string& folder : locations.configDirs) {
        folder = resolvedPath(folder);
    }
    return locations;
}

} // namespace

Locations Locations::fromEnvironment() {
    Locations locations;
    locations.home = absoluteVariable("HOME");
    if (locations.home.empty()) {
        locations.home = homeFromPasswordDatabase();
    }
    // Each fallback joins beneath the home folder, so home must be settled before these lines run.
    locations.dataHome = variableOr("XDG_DATA_HOME", locations.home, ".local/share");
    locations.configHome = variableOr("XDG_CONFIG_HOME", locations.home, ".config");
    locations.configDirs = absoluteFolders("XDG_CONFIG_DIRS");
    locations.runtimeDir = absoluteVariable("XDG_RUNTIME_DIR");
    locations.cacheHome = cleanableVariableOr("XDG_CACHE_HOME", locations.home, ".cache");
    locations.stateHome = cleanableVariableOr("XDG_STATE_HOME", locations.home, ".local/state");
    // readUserDirs takes configHome and home, so both have to be settled before this call.
    locations.userDirs = readUserDirs(locations.configHome, locations.home);
    return resolvedLinks(std::move(locations));
}

// Nothing is read from the environment: configDirs and userDirs stay empty, so
// systemAutostartFolders and userFolder fall back to paths beneath systemRoot and home. A root of
// "/" leaves systemRoot empty, which means the real root.
Locations Locations::inside(std::string_view root, std::string_view homeRelative) {
    Locations locations;
    const std::string base = normalizePath(root);
    locations.home = normalizePath(std::string(base) + "/" + std::string(homeRelative));
    locations.dataVolume = base;
    locations.systemRoot = base == "/" ? std::string() : base;
    locations.dataHome = joinPath(locations.home, ".local/share");
    locations.configHome = joinPath(locations.home, ".config");
    locations.runtimeDir = joinPath(base, "run/user");
    locations.cacheHome = joinPath(locations.home, ".cache");
    locations.stateHome = joinPath(locations.home, ".local/state");
    return locations;
}

// Each folder is normalised before matchingPath so it compares in the same form as the volume;
// configDirs and runtimeDir are copied unchanged.
Locations Locations::matchingForm() const {
    const std::string volume = normalizePath(dataVolume);
    const auto matching = [&volume](const std::string& path) {
        return std::string(matchingPath(normalizePath(path), volume));
    };
    Locations result = *this;
    result.home = matching(home);
    // Without a usable home folder no path may count as lying inside it ("" + "/" would
    // take in every path, "/" + "/" takes in none).
    if (!result.home.starts_with('/')) {
        result.home = "/";
    }
    result.dataHome = matching(dataHome);
    result.configHome = matching(configHome);
    result.cacheHome = matching(cacheHome);
    result.stateHome = matching(stateHome);
    for (auto& [key, folder] : result.userDirs) {
        folder = matching(folder);
    }
    if (!systemRoot.empty()) {
        result.systemRoot = matching(systemRoot);
        // A system root equal to the data volume becomes "/" here, and it is cleared because
        // systemPath takes an empty root to mean the real one.
        if (result.systemRoot == "/") {
            result.systemRoot.clear();
        }
    }
    result.dataVolume = "/";
    return result;
}

// Concatenates instead of using joinPath, so an empty systemRoot gives "/" + absolute before
// normalising; with systemRoot /tmp/f, "/etc/xdg/autostart" lands beneath /tmp/f.
std::string Locations::systemPath(std::string_view absolute) const {
    return normalizePath(systemRoot + "/" + std::string(absolute));
}

std::string Locations::homePath(std::string_view relative) const {
    return joinPath(home, relative);
}

std::string Locations::applicationSupport() const {
    return joinPath(dataHome, applicationFolderName);
}

std::string Locations::settingsFolder() const {
    return joinPath(configHome, applicationFolderName);
}

std::string Locations::homeTrash() const {
    return joinPath(dataHome, "Trash");
}

std::string Locations::trashFolder() const {
    return joinPath(homeTrash(), "files");
}

std::string Locations::autostartFolder() const {
    return joinPath(configHome, "autostart");
}

std::vector<std::string> Locations::systemAutostartFolders() const {
    // With no configured folders only the default beneath the system root is used; otherwise there
    // is one autostart folder per configDirs entry, in its order, and the default is not added.
    if (configDirs.empty()) {
        return {systemPath("/etc/xdg/autostart")};
    }
    std::vector<std::string> folders;
    for (const std::string& folder : configDirs) {
        folders.push_back(joinPath(folder, "autostart"));
    }
    return folders;
}

std::string Locations::userUnitFolder() const {
    return joinPath(configHome, "systemd/user");
}

std::vector<std::string> Locations::launchFolders() const {
    return {homePath("Library/LaunchAgents"), systemPath("/Library/LaunchAgents"),
            systemPath("/Library/LaunchDaemons")};
}

std::string Locations::userFolder(std::string_view key) const {
    if (const auto named = userDirs.find(key); named != userDirs.end()) {
        return named->second;
    }
    for (const UserDirDefault& folder : userDirDefaults()) {
        if (folder.key == key) {
            return homePath(folder.name);
        }
    }
    return {};
}

std::vector<std::string> Locations::userFolders() const {
    std::vector<std::string> folders;
    // Each default key goes through userFolder, so a folder that user-dirs.dirs names takes that
    // key's default slot, and keys the defaults lack are appended after. For example, with
    // userDirs {DOWNLOAD, EXTRA}, DOWNLOAD's folder sits in its default slot, EXTRA's comes last,
    // and no key appears twice.
    for (const UserDirDefault& folder : userDirDefaults()) {
        folders.push_back(userFolder(folder.key));
    }
    for (const auto& [key, folder] : userDirs) {
        const auto& defaults = userDirDefaults();
        if (std::none_of(defaults.begin(), defaults.end(),
                         [&key](const UserDirDefault& known) { return known.key == key; })) {
            folders.push_back(folder);
        }
    }
    return folders;
}

std::string Locations::downloadsFolder() const {
    return userFolder("DOWNLOAD");
}

std::string Locations::flatpakUserInstallation() const {
    return joinPath(dataHome, "flatpak");
}

std::string Locations::flatpakSystemInstallation() const {
    return systemPath("/var/lib/flatpak");
}

std::string Locations::flatpakDataFolder() const {
    return homePath(".var/app");
}

std::string Locations::snapDataFolder() const {
    return homePath("snap");
}

std::vector<std::string> Locations::appImageFolders() const {
    return {homePath("Applications"), homePath(".local/bin"), homePath("AppImages")};
}

} // namespace dorvale
