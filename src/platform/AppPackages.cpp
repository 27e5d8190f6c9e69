/*
 * Finds the applications put on this system by Flatpak, snapd and as AppImages by reading their
 * files on disk. For Flatpak, the installation list (user, system, then those from the .conf files
 * of installations.d) feeds `installationApps`, which resolves each app's current/active
 * deployment and reads its exported desktop entry and metainfo. Each valid snap name under the
 * mount folder is resolved through its current revision, kept only if snap.yaml declares an
 * application, and given the package files snapd keeps as storage. AppImages are files whose
 * header carries the runtime mark. Running Flatpak instances are read from the runtime folder and
 * checked against the process folder.
 */
#include "platform/AppPackages.hpp"

#include "platform/DesktopEntry.hpp"
#include "platform/FileOperations.hpp"
#include "platform/FolderListing.hpp"
#include "platform/Paths.hpp"
#include "platform/Text.hpp"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

namespace dorvale::AppPackages {

namespace {

// Metadata files are small; anything larger is not read.
constexpr std::size_t metadataLimit = 4 * 1024 * 1024;
// What the AppImage runtimes write at offset 8 of the file: "AI" and the type, 1 or 2.
constexpr std::size_t markOffset = 8;

// A plain ASCII range test, so the answer does not depend on the process locale as the <cctype>
// functions can.
bool isAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Any failure that readFile reports becomes nothing; callers learn only that the text is not
// available.
std::optional<std::string> readText(const std::string& path) {
    Result<std::string> contents = readFile(path, metadataLimit);
    return contents.ok() ? std::optional(std::move(contents.value())) : std::nullopt;
}

// Each step can fail: an unreadable file, a missing [Desktop Entry] group or a missing Name gives
// nothing, and so does a Name that is present but empty.
std::optional<std::string> desktopEntryName(const std::string& path, std::string_view locale) {
    const std::optional<std::string> contents = readText(path);
    const std::optional<DesktopEntry::Keys> keys =
        contents ? DesktopEntry::readGroups(*contents, {"Desktop Entry"}) : std::nullopt;
    std::optional<std::string> name =
        keys ? DesktopEntry::localizedValue(*keys, "Name", locale) : std::nullopt;
    return name && !name->empty() ? name : std::nullopt;
}

std::optional<std::string> deploymentVersion(const std::string& deployment, const std::string& id) {
    // The three places are tried in order and the first readable file decides, even when it holds
    // no version. For id org.a.B the first path tried is
    // files/share/metainfo/org.a.B.metainfo.xml.
    for (const std::string_view place :
         {"files/share/metainfo/%.metainfo.xml", "files/share/metainfo/%.appdata.xml",
          "files/share/appdata/%.appdata.xml"}) {
        std::string relative(place);
        // Each pattern holds exactly one '%', so find never returns npos here.
        relative.replace(relative.find('%'), 1, id);
        if (const std::optional<std::string> xml = readText(joinPath(deployment, relative))) {
            return metainfoVersion(*xml);
        }
    }
    return std::nullopt;
}

std::vector<DeployedApp> installationApps(const FlatpakInstallation& installation,
                                          std::string_view locale) {
    std::vector<DeployedApp> apps;
    const std::string appFolder = joinPath(installation.path, "app");
    // Names are visited sorted, and any that is not a valid Flatpak id is skipped before a path is
    // built from it.
    for (const std::string& id : sortedFolderNames(appFolder)) {
        if (!isFlatpakId(id)) {
            continue;
        }
        // current/active is resolved to the real deployment folder; an app whose link does not
        // resolve is left out.
        const std::optional<std::string> deployment =
            realPath(joinPath(joinPath(appFolder, id), "current/active"));
        if (!deployment) {
            continue;
        }
        DeployedApp app{.packaging = AppPackaging::Flatpak, .id = id, .path = *deployment};
        app.name = desktopEntryName(
            joinPath(*deployment, "export/share/applications/" + id + ".desktop"), locale);
        app.version = deploymentVersion(*deployment, id);
        // The deployment folder alone is the storage, unlike a snap, whose storage is its package
        // files.
        app.storage = {*deployment};
        app.installation = installation.option;
        apps.push_back(std::move(app));
    }
    return apps;
}

// The installations a file of installations.d adds: each `[Installation "<id>"]` group
// with an absolute `Path`.
void addConfiguredInstallations(std::string_view contents,
                                std::vector<FlatpakInstallation>& installations) {
    // Only header lines of exactly this form count; the id is the text between the quotes, the
    // line less the 15 characters of `opening` and the closing two, so [Installation "extra"]
    // gives extra.
    constexpr std::string_view opening = "[Installation \"";
    for (const std::string_view line : nonEmptyLines(contents)) {
        if (!line.starts_with(opening) || !line.ends_with("\"]")) {
            continue;
        }
        const std::string_view id = line.substr(opening.size(), line.size() - opening.size() - 2);
        // The id must be nonempty and hold only letters, digits, '-', '_' and '.', because it ends
        // up inside a command-line option.
        const bool plainId = !id.empty() && std::all_of(id.begin(), id.end(), [](char c) {
            return isAsciiLetter(c) || isAsciiDigit(c) || c == '-' || c == '_' || c == '.';
        });
        // The header without its brackets is the group name, so readGroups finds this group's keys
        // within the whole file.
        const std::optional<DesktopEntry::Keys> keys =
            DesktopEntry::readGroups(contents, {line.substr(1, line.size() - 2)});
        const std::optional<std::string> path =
            keys ? DesktopEntry::valueOf(*keys, "Path") : std::nullopt;
        // Only an absolute Path is taken, and it is normalised before it is stored.
        if (plainId && path && path->starts_with('/')) {
            installations.push_back({normalizePath(*path), "--installation=" + std::string(id)});
        }
    }
}

// Where snapd mounts the snaps: /snap, or /var/lib/snapd/snap on systems without /snap.
std::string snapMountFolder(const Locations& locations) {
    // Anything but Present, including an unexaminable /snap, falls back to the snapd folder.
    const std::string standard = locations.systemPath("/snap");
    return presenceOf(standard) == Presence::Present ? standard
                                                     : locations.systemPath("/var/lib/snapd/snap");
}

// The value of a top-level key of snap.yaml (a line "key: value", not indented), without
// quotes; an empty text for a key that opens a block.
std::optional<std::string> yamlValue(std::string_view yaml, std::string_view key) {
    for (const std::string_view line : nonEmptyLines(yaml)) {
        // The key must open the line and be followed at once by ':', so an indented key is not
        // taken, nor a longer key that begins with this one (types: when looking for type).
        if (!line.starts_with(key) || line.size() <= key.size() || line[key.size()] != ':') {
            continue;
        }
        std::string_view value = line.substr(key.size() + 1);
        // Leading blanks are trimmed; the min covers an all-blank value, where find_first_not_of
        // gives npos and the value becomes empty.
        value = value.substr(std::min(value.find_first_not_of(" \t"), value.size()));
        // Trailing blanks and a carriage return are trimmed; on an empty value npos + 1 wraps to
        // 0, so it stays empty.
        value = value.substr(0, value.find_last_not_of(" \t\r") + 1);
        // Strips one pair of matching quotes: 'a b' gives a b, while "ab' is kept as it is.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front()) {
            value = value.substr(1, value.size() - 2);
        }
        return std::string(value);
    }
    return std::nullopt;
}

bool isApplicationSnap(std::string_view yaml) {
    const std::optional<std::string> type = yamlValue(yaml, "type");
    // A missing type counts as an application. A line apps: that opens a block yields an empty but
    // present value, which is enough.
    return (!type || *type == "app") && yamlValue(yaml, "apps").has_value();
}

// The package files of every revision of `name` that snapd keeps.
std::vector<std::string> snapPackageFiles(const Locations& locations, const std::string& name) {
    const std::string folder = locations.systemPath("/var/lib/snapd/snaps");
    std::vector<std::string> files;
    for (const std::string& file : sortedFolderNames(folder)) {
        // For name foo, foo_123.snap matches; foobar_1.snap fails the prefix, and foo_1_x.snap
        // fails for its second '_'.
        if (file.starts_with(name + "_") && file.ends_with(".snap") &&
            file.find('_', name.size() + 1) == std::string::npos) {
            files.push_back(joinPath(folder, file));
        }
    }
    return files;
}

std::optional<std::string> snapEntryName(const std::string& revision, std::string_view locale) {
    const std::string gui = joinPath(revision, "meta/gui");
    // Desktop files in meta/gui are tried in name order; the first that gives a nonempty Name
    // wins, and unreadable ones are passed over.
    for (const std::string& file : sortedFolderNames(gui)) {
        if (file.ends_with(".desktop")) {
            if (std::optional<std::string> name = desktopEntryName(joinPath(gui, file), locale)) {
                return name;
            }
        }
    }
    return std::nullopt;
}

std::optional<DeployedApp> readSnap(const Locations& locations, const std::string& mount,
                                    const std::string& name, std::string_view locale) {
    // current is resolved to the mounted revision folder, and that real path becomes the app's
    // path.
    const std::optional<std::string> revision =
        realPath(joinPath(joinPath(mount, name), "current"));
    const std::optional<std::string> yaml =
        revision ? readText(joinPath(*revision, "meta/snap.yaml")) : std::nullopt;
    if (!yaml || !isApplicationSnap(*yaml)) {
        return std::nullopt;
    }
    DeployedApp app{.packaging = AppPackaging::Snap, .id = name, .path = *revision};
    app.name = snapEntryName(*revision, locale);
    // Without a usable desktop entry the snap.yaml title is taken; an empty title leaves no name.
    if (!app.name) {
        app.name = yamlValue(*yaml, "title");
        if (app.name && app.name->empty()) {
            app.name.reset();
        }
    }
    app.version = yamlValue(*yaml, "version");
    app.storage = snapPackageFiles(locations, name);
    // With no package file found, the mounted revision is used as storage, so storage is never
    // empty.
    if (app.storage.empty()) {
        app.storage = {*revision};
    }
    return app;
}

bool hasAppImageMark(const std::string& path) {
    // A failure to open the path counts as no mark.
    Result<Descriptor> file = openRegularFile(path, FinalLink::Refuse);
    if (!file.ok()) {
        return false;
    }
    // Reads 11 bytes from the start. The mark is 'A', 'I' and a type byte of 1 or 2 at offsets 8,
    // 9 and 10; a shorter file or a failed read (pread gives -1) fails the size test.
    std::array<char, markOffset + 3> head{};
    const ssize_t read = ::pread(file.value().get(), head.data(), head.size(), 0);
    return read == static_cast<ssize_t>(head.size()) && head[markOffset] == 'A' &&
           head[markOffset + 1] == 'I' && (head[markOffset + 2] == 1 || head[markOffset + 2] == 2);
}

// The sandbox of an instance is alive while the process that bubblewrap names runs; an
// instance that has not written that yet is starting.
bool instanceIsAlive(const std::string& instance, const std::string& processFolder) {
    const std::optional<std::string> info = readText(joinPath(instance, "bwrapinfo.json"));
    if (!info) {
        // A missing bwrapinfo.json means the instance is starting and counts as alive; a file that
        // is there but unreadable counts as not alive.
        return presenceOf(joinPath(instance, "bwrapinfo.json")) == Presence::Missing;
    }
    // Parsed without exceptions: bad JSON yields a discarded value, which is not an object and so
    // gives false.
    const nlohmann::json parsed = nlohmann::json::parse(*info, nullptr, false);
    if (!parsed.is_object() || !parsed.contains("child-pid") ||
        !parsed["child-pid"].is_number_integer()) {
        return false;
    }
    const auto pid = parsed["child-pid"].get<long long>();
    // Alive only when processFolder has an entry for the pid; child-pid 4242 checks
    // processFolder/4242.
    return pid > 0 && presenceOf(joinPath(processFolder, std::to_string(pid))) == Presence::Present;
}

// Adds the names in `folder`; false when it is there but cannot be listed.
bool addFolderNames(const std::string& folder, std::set<std::string>& names) {
    std::optional<std::vector<std::string>> listed = listFolder(folder);
    if (!listed) {
        // A folder that is missing adds nothing and counts as success; one that exists but cannot
        // be listed, or whose presence is unclear, fails.
        return presenceOf(folder) == Presence::Missing;
    }
    names.insert(listed->begin(), listed->end());
    return true;
}

} // namespace

std::vector<FlatpakInstallation> flatpakInstallations(const Locations& locations) {
    // User and system come first and configured installations follow; flatpakApps reports apps in
    // this order.
    std::vector<FlatpakInstallation> installations{
        {locations.flatpakUserInstallation(), "--user"},
        {locations.flatpakSystemInstallation(), "--system"},
    };
    const std::string configured = locations.systemPath("/etc/flatpak/installations.d");
    // Only .conf files are read, in name order; an unreadable one is skipped.
    for (const std::string& file : sortedFolderNames(configured)) {
        if (!file.ends_with(".conf")) {
            continue;
        }
        if (const std::optional<std::string> contents = readText(joinPath(configured, file))) {
            addConfiguredInstallations(*contents, installations);
        }
    }
    return installations;
}

std::vector<DeployedApp> flatpakApps(const Locations& locations, std::string_view locale) {
    std::vector<DeployedApp> apps;
    for (const FlatpakInstallation& installation : flatpakInstallations(locations)) {
        // No duplicates are removed, so an app deployed in two installations appears once for
        // each.
        for (DeployedApp& app : installationApps(installation, locale)) {
            apps.push_back(std::move(app));
        }
    }
    return apps;
}

std::vector<DeployedApp> snaps(const Locations& locations, std::string_view locale) {
    std::vector<DeployedApp> apps;
    const std::string mount = snapMountFolder(locations);
    for (const std::string& name : sortedFolderNames(mount)) {
        if (!isSnapName(name)) {
            continue;
        }
        if (std::optional<DeployedApp> app = readSnap(locations, mount, name, locale)) {
            apps.push_back(std::move(*app));
        }
    }
    return apps;
}

std::vector<std::string> appImages(const Locations& locations) {
    std::vector<std::string> found;
    for (const std::string& folder : locations.appImageFolders()) {
        for (const std::string& name : sortedFolderNames(folder)) {
            std::string path = joinPath(folder, name);
            // The linear search keeps each path once, in the order first seen, when the same
            // folder is listed more than once.
            if (std::find(found.begin(), found.end(), path) == found.end() &&
                hasAppImageMark(path)) {
                found.push_back(std::move(path));
            }
        }
    }
    return found;
}

std::optional<std::set<std::string>> installedFlatpakIds(const Locations& locations) {
    std::set<std::string> ids;
    for (const FlatpakInstallation& installation : flatpakInstallations(locations)) {
        // Gives nothing as soon as any installation's app folder fails to list, dropping the ids
        // gathered so far.
        if (!addFolderNames(joinPath(installation.path, "app"), ids)) {
            return std::nullopt;
        }
    }
    return ids;
}

std::optional<std::set<std::string>> installedSnapNames(const Locations& locations) {
    std::set<std::string> names;
    if (!addFolderNames(snapMountFolder(locations), names)) {
        return std::nullopt;
    }
    return names;
}

std::vector<std::string> runningFlatpaks(const Locations& locations,
                                         const std::string& processFolder) {
    std::vector<std::string> ids;
    // Without a runtime folder no instance can be found, so the list is empty.
    if (locations.runtimeDir.empty()) {
        return ids;
    }
    const std::string instances = joinPath(locations.runtimeDir, ".flatpak");
    for (const std::string& name : sortedFolderNames(instances)) {
        const std::string instance = joinPath(instances, name);
        const std::optional<std::string> info = readText(joinPath(instance, "info"));
        const std::optional<DesktopEntry::Keys> keys =
            info ? DesktopEntry::readGroups(*info, {"Application"}) : std::nullopt;
        std::optional<std::string> id = keys ? DesktopEntry::valueOf(*keys, "name") : std::nullopt;
        // The id is the name key of the instance info's [Application] group; an id already found
        // is not checked again.
        if (id && std::find(ids.begin(), ids.end(), *id) == ids.end() &&
            instanceIsAlive(instance, processFolder)) {
            ids.push_back(std::move(*id));
        }
    }
    return ids;
}

std::optional<std::string> snapOfProgram(std::string_view program) {
    // A program path such as /snap/foo/12/bin/x gives foo under either mount root.
    for (const std::string_view mount : {"/snap/", "/var/lib/snapd/snap/"}) {
        if (!program.starts_with(mount)) {
            continue;
        }
        const std::string_view rest = program.substr(mount.size());
        const std::string_view name = rest.substr(0, rest.find('/'));
        // The name must be followed by a '/', so a bare /snap/foo gives nothing.
        if (name.size() < rest.size() && isSnapName(name)) {
            return std::string(name);
        }
    }
    return std::nullopt;
}

std::optional<std::string> metainfoVersion(std::string_view xml) {
    std::size_t at = 0;
    // Only the first true release element is examined; without a version it gives nothing, even if
    // later releases have one.
    while ((at = xml.find("<release", at)) != std::string_view::npos) {
        at += std::string_view("<release").size();
        // "<releases>" opens the list; a release element follows the name with a blank.
        if (at >= xml.size() ||
            (xml[at] != ' ' && xml[at] != '\t' && xml[at] != '\n' && xml[at] != '\r')) {
            continue;
        }
        // The tag runs up to the next '>'; when there is none, the huge length makes substr take
        // the rest of the text.
        const std::string_view tag = xml.substr(at, xml.find('>', at) - at);
        // A double-quoted version is looked for before a single-quoted one.
        for (const char quote : {'"', '\''}) {
            const std::string attribute = std::string("version=") + quote;
            std::size_t start = tag.find(attribute);
            // The attribute is a whole word: "version", not the end of another name.
            while (start != std::string_view::npos && start > 0 && tag[start - 1] != ' ' &&
                   tag[start - 1] != '\t' && tag[start - 1] != '\n' && tag[start - 1] != '\r') {
                start = tag.find(attribute, start + 1);
            }
            if (start == std::string_view::npos) {
                continue;
            }
            start += attribute.size();
            const std::size_t end = tag.find(quote, start);
            // version="" gives nothing for that quote, and the other quote is still tried.
            if (end != std::string_view::npos && end > start) {
                return std::string(tag.substr(start, end - start));
            }
        }
        return std::nullopt;
    }
    return std::nullopt;
}

bool isFlatpakId(std::string_view id) {
    std::size_t pieces = 0;
    std::size_t start = 0;
    // The <= lets a trailing '.' produce a last empty piece, which fails. org.example.App gives
    // three valid pieces and passes; org.example has only two and fails.
    while (start <= id.size()) {
        const std::size_t end = std::min(id.find('.', start), id.size());
        const std::string_view piece = id.substr(start, end - start);
        if (piece.empty() || isAsciiDigit(piece.front()) || piece.front() == '-' ||
            !std::all_of(piece.begin(), piece.end(), [](char c) {
                return isAsciiLetter(c) || isAsciiDigit(c) || c == '_' || c == '-';
            })) {
            return false;
        }
        ++pieces;
        start = end + 1;
    }
    return pieces >= 3;
}

bool isSnapName(std::string_view name) {
    // Only the first character is checked against '-'; hyphens elsewhere, including at the end,
    // are accepted.
    return !name.empty() && name.front() != '-' &&
           std::all_of(name.begin(), name.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || isAsciiDigit(c) || c == '-';
           });
}

} // namespace dorvale::AppPackages
