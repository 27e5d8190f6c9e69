/*
 * Turns the programs a session starts by itself into `LaunchItem`s by reading files only: desktop
 * autostart entries from the system folders and the user's folder, and the links in the user's
 * "*.wants" unit folders. `loadEntries` reads the system folders first, keyed by file name, then
 * lets a user entry of the same name take that system entry's place. Both loaders get each item's
 * program from `programOfCommand`, and an item is an orphan only when that program is an absolute
 * path that is missing. No state is kept between calls.
 */
#include "inventory/AutostartItems.hpp"

#include "platform/DesktopEntry.hpp"
#include "platform/FileOperations.hpp"
#include "platform/FolderListing.hpp"
#include "platform/Paths.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <map>
#include <set>

namespace dorvale::AutostartItems {

namespace {

using DesktopEntry::Keys;
using DesktopEntry::readGroups;
using DesktopEntry::valueOf;

std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    // A string of only spaces, tabs and carriage returns gives an empty view; once a first
    // character is found, `find_last_not_of` cannot fail.
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

bool isSwitchedOff(const Keys& keys) {
    // The values are compared exactly, so "True" or "False" written in another letter case switch
    // nothing off.
    return valueOf(keys, "Hidden") == "true" ||
           valueOf(keys, "X-GNOME-Autostart-enabled") == "false";
}

bool programIsMissing(const std::optional<std::string>& program) {
    // Only absolute paths are checked, so a bare name such as "firefox" never makes an orphan.
    return program && program->starts_with('/') && presenceOf(*program) == Presence::Missing;
}

std::optional<Timestamp> modifiedTime(const std::string& path) {
    struct stat info {};
    // `lstat` reads the link itself, so for a unit link this is the link's date, not the unit
    // file's.
    if (::lstat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<Timestamp>(info.st_mtim.tv_sec);
}

std::optional<LaunchItem> readEntry(const std::string& path, LaunchItem::Scope scope) {
    Result<std::string> contents = readFile(path);
    if (!contents.ok()) {
        return std::nullopt;
    }
    // A file without a "[Desktop Entry]" group yields no item at all.
    const std::optional<Keys> keys = readGroups(contents.value(), {"Desktop Entry"});
    if (!keys) {
        return std::nullopt;
    }
    LaunchItem item;
    item.path = path;
    item.kind = LaunchItem::Kind::AutostartEntry;
    item.label = std::string(nameWithoutExtension(lastComponent(path)));
    item.ownerName = valueOf(*keys, "Name");
    if (const auto exec = valueOf(*keys, "Exec")) {
        item.program = programOfCommand(*exec);
    }
    item.scope = scope;
    item.disabled = isSwitchedOff(*keys);
    // An entry counts as run at login exactly when it is not switched off.
    item.runAtLoad = !item.disabled;
    item.isOrphan = programIsMissing(item.program);
    item.modified = modifiedTime(path);
    return item;
}

std::vector<std::string> desktopFiles(const std::string& folder) {
    std::vector<std::string> names = sortedFolderNames(folder);
    std::erase_if(names, [](const std::string& name) { return !name.ends_with(".desktop"); });
    return names;
}

LaunchItem readUnit(const std::string& link) {
    LaunchItem item;
    item.path = link;
    item.kind = LaunchItem::Kind::UserUnit;
    item.label = std::string(lastComponent(link));
    item.scope = LaunchItem::Scope::UserAgent;
    item.runAtLoad = true;
    item.modified = modifiedTime(link);
    Result<std::string> contents = readFile(link);
    if (!contents.ok()) {
        // A link whose unit file is gone still enables nothing but clutter.
        item.isOrphan = presenceOf(link) == Presence::Missing;
        return item;
    }
    // Keys of the "Unit" and "Service" groups are read together, so "Description" and "ExecStart"
    // are found in either.
    const std::optional<Keys> keys = readGroups(contents.value(), {"Unit", "Service"});
    if (!keys) {
        return item;
    }
    item.ownerName = valueOf(*keys, "Description");
    if (const auto exec = valueOf(*keys, "ExecStart")) {
        item.program = programOfCommand(*exec);
    }
    // Only the exact value "always" counts; "on-failure" leaves `keepAlive` false.
    item.keepAlive = valueOf(*keys, "Restart") == "always";
    item.isOrphan = programIsMissing(item.program);
    return item;
}

} // namespace

std::optional<std::string> programOfCommand(std::string_view command) {
    command = trimmed(command);
    // Every leading prefix character goes, in any order: "-@/usr/bin/foo --x" becomes
    // "/usr/bin/foo --x".
    while (!command.empty() &&
           std::string_view("-@+!:").find(command.front()) != std::string_view::npos) {
        command.remove_prefix(1);
    }
    if (command.empty()) {
        return std::nullopt;
    }
    if (command.front() == '"' || command.front() == '\'') {
        const char quote = command.front();
        // For "\"/opt/My App/run\" -x" the closing quote is at 16, and the 15 characters from 1
        // give "/opt/My App/run"; without a closing quote the rest of the line is taken.
        const auto close = command.find(quote, 1);
        return std::string(command.substr(1, close == std::string_view::npos ? close : close - 1));
    }
    // Without a space or tab the whole trimmed command is the program.
    return std::string(command.substr(0, command.find_first_of(" \t")));
}

std::vector<LaunchItem> loadEntries(const Locations& locations) {
    // The system's entries by name, the most important folder's first.
    std::map<std::string, LaunchItem> system;
    std::vector<std::string> systemOrder;
    for (const std::string& folder : locations.systemAutostartFolders()) {
        for (const std::string& name : desktopFiles(folder)) {
            // A name already taken from an earlier system folder is skipped, so the first folder
            // listing a name supplies it.
            if (system.contains(name)) {
                continue;
            }
            if (auto item = readEntry(joinPath(folder, name), LaunchItem::Scope::SystemAgent)) {
                system.emplace(name, std::move(*item));
                systemOrder.push_back(name);
            }
        }
    }
    std::vector<LaunchItem> items;
    std::set<std::string> seen;
    const std::string userFolder = locations.autostartFolder();
    for (const std::string& name : desktopFiles(userFolder)) {
        // The name is marked before reading, so even an unreadable user file hides the system
        // entry of that name.
        seen.insert(name);
        if (auto item = readEntry(joinPath(userFolder, name), LaunchItem::Scope::UserAgent)) {
            const auto overridden = system.find(name);
            // A user entry overrides a system entry only when that system entry was enabled.
            item->overridesSystemEntry = overridden != system.end() && !overridden->second.disabled;
            items.push_back(std::move(*item));
        }
    }
    // `systemOrder` keeps the folders' listing order, which the name-sorted map loses.
    for (const std::string& name : systemOrder) {
        if (!seen.contains(name)) {
            items.push_back(std::move(system.at(name)));
        }
    }
    return items;
}

std::vector<LaunchItem> loadUserUnits(const Locations& locations) {
    std::vector<LaunchItem> items;
    const std::string unitFolder = locations.userUnitFolder();
    for (const std::string& wants : sortedFolderNames(unitFolder)) {
        // Only "*.wants" folders hold enabled links; every other item in the unit folder is
        // ignored.
        if (!wants.ends_with(".wants")) {
            continue;
        }
        const std::string folder = joinPath(unitFolder, wants);
        for (const std::string& name : sortedFolderNames(folder)) {
            // Every item in a wants folder is read as a unit, whatever its extension.
            items.push_back(readUnit(joinPath(folder, name)));
        }
    }
    return items;
}

} // namespace dorvale::AutostartItems
