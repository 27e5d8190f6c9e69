/*
 * SystemWorkspace answers questions about installed and running applications and passes open and
 * reveal requests to DesktopServices. Installed bundles are found by listing the application
 * folders, plus one level of subfolders, through BundleCollector, which keeps each path once in
 * the order it was found. Running programs come from the executable links in the process folder.
 * Each is mapped to a snap or to the bundle folder its path runs through, and the running flatpaks
 * are added after them. Each identifier is reported once, in the order it was first met.
 */
#include "platform/Workspace.hpp"

#include "platform/AppPackages.hpp"
#include "platform/Bundle.hpp"
#include "platform/FolderListing.hpp"
#include "platform/Paths.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <unordered_map>
#include <unordered_set>

namespace dorvale {

namespace {

constexpr std::string_view bundleMarker = ".app/Contents/MacOS/";

bool isBundleName(std::string_view name) {
    // A name of just ".app" is not a bundle, while "X.app" is.
    return name.size() > 4 && name.ends_with(".app");
}

class BundleCollector {
public:
    void add(std::string path) {
        // Only the first of equal paths is kept, so the list is in the order of first discovery.
        if (m_seen.insert(path).second) {
            m_paths.push_back(std::move(path));
        }
    }

    void collectFolder(const std::string& folder) {
        for (const FolderEntry& entry :
             listFolderEntries(folder).value_or(std::vector<FolderEntry>{})) {
            const std::string path = joinPath(folder, entry.name);
            if (isBundleName(entry.name)) {
                add(path);
            } else if (entry.isFolder && entry.name != "Utilities") {
                collectNested(path);
            }
        }
    }

    std::vector<std::string> take() { return std::move(m_paths); }

private:
    void collectNested(const std::string& folder) {
        for (const FolderEntry& entry :
             listFolderEntries(folder).value_or(std::vector<FolderEntry>{})) {
            if (isBundleName(entry.name)) {
                add(joinPath(folder, entry.name));
            }
        }
    }

    std::vector<std::string> m_paths;
    std::unordered_set<std::string> m_seen;
};

bool equalIgnoringAsciiCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t index = 0; index < a.size(); ++index) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
        };
        if (lower(a[index]) != lower(b[index])) {
            return false;
        }
    }
    return true;
}

bool isProcessId(std::string_view name) {
    return !name.empty() && name.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string readLink(const std::string& path) {
    std::string target(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), target.data(), target.size());
    // A target that fills the whole PATH_MAX buffer may be cut short, so it is treated like a
    // failed read and gives "".
    if (length <= 0 || static_cast<std::size_t>(length) >= target.size()) {
        return {};
    }
    target.resize(static_cast<std::size_t>(length));
    return target;
}

// The bundle folder that holds a program, or "" when the program is in no bundle.
std::string bundleOfProgram(const std::string& program) {
    const std::size_t marker = program.find(bundleMarker);
    // The program path must be absolute and have something before the marker.
    // "/Applications/Foo.app/Contents/MacOS/foo" gives "/Applications/Foo.app", which ends at the
    // marker's position plus 4 for ".app".
    if (marker == std::string::npos || marker == 0 || program.front() != '/') {
        return {};
    }
    return program.substr(0, marker + 4);
}

} // namespace

SystemWorkspace::SystemWorkspace(Locations locations, DesktopServices& desktop,
                                 std::string processFolder)
    : m_locations(std::move(locations))
    , m_desktop(desktop)
    , m_processFolder(std::move(processFolder)) {}

std::vector<std::string> SystemWorkspace::applicationBundlePaths(const Locations& locations) {
    BundleCollector collector;
    collector.collectFolder(locations.systemPath("/Applications"));
    collector.collectFolder(locations.homePath("Applications"));
    collector.collectFolder(locations.systemPath("/Applications/Utilities"));
    return collector.take();
}

std::vector<std::string> SystemWorkspace::runningBundleIdentifiers() const {
    std::vector<std::string> identifiers;
    std::unordered_set<std::string> seenIdentifiers;
    const auto add = [&](const std::string& identifier) {
        if (seenIdentifiers.insert(identifier).second) {
            identifiers.push_back(identifier);
        }
    };
    // Each bundle folder is opened once, and later programs from the same bundle reuse its
    // identifier, or its lack of one.
    std::unordered_map<std::string, std::optional<std::string>> bundles;
    for (const std::string& program : runningPrograms()) {
        // A program that snapOfProgram assigns to a snap is reported by that result and is not
        // checked for a bundle.
        if (const std::optional<std::string> snap = AppPackages::snapOfProgram(program)) {
            add(*snap);
            continue;
        }
        const std::string bundle = bundleOfProgram(program);
        if (bundle.empty()) {
            continue;
        }
        auto [found, isNew] = bundles.try_emplace(bundle);
        if (isNew) {
            const std::optional<Bundle> opened = Bundle::open(bundle);
            found->second = opened ? opened->bundleIdentifier() : std::nullopt;
        }
        if (found->second) {
            add(*found->second);
        }
    }
    // Flatpak identifiers come last, after every snap and bundle identifier found from the
    // programs.
    for (const std::string& flatpak : AppPackages::runningFlatpaks(m_locations, m_processFolder)) {
        add(flatpak);
    }
    return identifiers;
}

std::vector<std::string> SystemWorkspace::runningPrograms() const {
    std::vector<std::string> programs;
    std::unordered_set<std::string> seen;
    for (const FolderEntry& entry :
         listFolderEntries(m_processFolder).value_or(std::vector<FolderEntry>{})) {
        // Only all-digit names count as processes, and the other entries of the process folder are
        // passed over.
        if (!isProcessId(entry.name)) {
            continue;
        }
        std::string program = readLink(joinPath(joinPath(m_processFolder, entry.name), "exe"));
        // Processes that share one executable give it once. A link that cannot be read gives ""
        // and is skipped.
        if (!program.empty() && seen.insert(program).second) {
            programs.push_back(std::move(program));
        }
    }
    return programs;
}

std::optional<std::string>
SystemWorkspace::applicationPath(std::string_view bundleIdentifier) const {
    // An empty identifier matches nothing, not even a bundle that reports an empty one.
    if (bundleIdentifier.empty()) {
        return std::nullopt;
    }
    // Each call lists and opens the bundles anew, and the first match in collection order wins.
    // Identifiers are compared without regard to ASCII case.
    for (const std::string& path : applicationBundlePaths(m_locations)) {
        const std::optional<Bundle> bundle = Bundle::open(path);
        const std::optional<std::string> identifier =
            bundle ? bundle->bundleIdentifier() : std::nullopt;
        if (identifier && equalIgnoringAsciiCase(*identifier, bundleIdentifier)) {
            return path;
        }
    }
    return std::nullopt;
}

void SystemWorkspace::open(const std::string& path) {
    m_desktop.open(path);
}

void SystemWorkspace::reveal(const std::vector<std::string>& paths) {
    m_desktop.reveal(paths);
}

} // namespace dorvale
