/*
 * Gives any path a risk and a reason before it may be removed. verdict normalises the path and
 * refuses one with ".." or a NUL byte. It then matches the path against the data volume and tries
 * a fixed chain of steps in which the first answer wins: root folders, the system table, holders
 * of protected places, kept folders, junk rules, the account table, package markers, applications
 * and a general fallback. The constructor computes the account's places, trash, downloads,
 * standard folders and junk folder table once. Each verdict is therefore text comparison, except
 * the application step, which opens the bundle and asks the workspace which apps are running.
 */
#include "model/SafetyPolicy.hpp"

#include "model/DisplayPath.hpp"
#include "model/JunkRule.hpp"
#include "platform/Bundle.hpp"
#include "platform/Paths.hpp"
#include "platform/Tr.hpp"

#include <algorithm>

namespace dorvale {

namespace {

// systemRuleVerdict tries the rows in this order and stops at the first whose path is the same as
// or above the given path, so a narrower row must come before a wider one. "/usr/bin/ls" stops at
// "/usr/bin" with its reason before "/usr" could make it Review.
std::vector<SafetyRule> makeSystemRules() {
    const std::string_view sip =
        tr("Part of macOS, protected by System Integrity Protection (SIP).");
    const std::string_view coreTools = tr("Core macOS tools.");
    const std::string_view tools = tr("macOS tools.");
    // Linux keeps its own essential trees in places the rows above do not reach; they are
    // tried last so that nothing the rows above decide changes. /bin, /sbin, /usr/bin,
    // /usr/sbin and /usr/lib are rows above already and keep their reasons.
    const std::string_view operatingSystem =
        tr("Part of the operating system, protected from deletion.");
    // Package caches are Review rather than Protected, in line with their reason that the package
    // manager's own command clears them.
    const std::string_view packageDownloads =
        tr("Packages the package manager downloaded. Its own clean command removes them; it "
           "needs an administrator password.");
    return {
        {"/System", sip},
        {"/bin", coreTools},
        {"/sbin", coreTools},
        {"/usr/bin", tools},
        {"/usr/lib", tr("macOS libraries.")},
        {"/usr/libexec", tr("macOS components.")},
        {"/usr/sbin", tools},
        {"/usr/share", tr("macOS data.")},
        {"/private/var/db", tr("System databases (security, updates, users).")},
        {"/private/var/vm", tr("Virtual memory and sleep image. macOS manages them on its own.")},
        {"/private/var/protected", tr("Protected system data.")},
        {"/private/etc", tr("System configuration.")},
        {"/Library/Apple", tr("Apple components.")},
        {"/Library/Keychains", tr("System keychains: passwords and certificates.")},
        {"/Library/Security", tr("Security components.")},
        {"/Library/Extensions",
         tr("Kernel extensions. Deleting them can stop your Mac from starting up.")},
        {"/Library/SystemExtensions", tr("System extensions in use.")},
        {"/Library/Preferences/SystemConfiguration", tr("Network and system configuration.")},
        {"/Library/Application Support/com.apple.TCC", tr("Privacy and permissions database.")},
        {"/.Spotlight-V100",
         tr("Spotlight index. To rebuild it, use System Settings > Spotlight.")},
        {"/.fseventsd", tr("File system change log.")},
        {"/.DocumentRevisions-V100", tr("Document versions managed by macOS.")},
        {"/MobileSoftwareUpdate", tr("macOS updates in progress.")},
        {"/etc", tr("System configuration.")},
        {"/boot", operatingSystem},
        {"/dev", operatingSystem},
        {"/proc", operatingSystem},
        {"/sys", operatingSystem},
        {"/run", operatingSystem},
        {"/lib", operatingSystem},
        {"/lib32", operatingSystem},
        {"/lib64", operatingSystem},
        {"/libx32", operatingSystem},
        {"/usr/lib32", operatingSystem},
        {"/usr/lib64", operatingSystem},
        {"/usr/libx32", operatingSystem},
        {"/usr/include", operatingSystem},
        {"/usr",
         tr("Programs and data shared by all users. May require an administrator password."),
         Risk::Review},
        {"/opt",
         tr("Add-on software installed for all users. May require an administrator password."),
         Risk::Review},
        {"/var/lib", tr("System databases (security, updates, users).")},
        {"/var/spool", operatingSystem},
        {"/var/mail", operatingSystem},
        {"/var/cache/apt", packageDownloads, Risk::Review},
        {"/var/cache/dnf", packageDownloads, Risk::Review},
        {"/var/cache/pacman", packageDownloads, Risk::Review},
    };
}

// The reason is copied into the verdict's own string.
SafetyVerdict protectedBecause(std::string_view reason) {
    return SafetyVerdict{.risk = Risk::Protected, .reason = std::string(reason)};
}

SafetyVerdict reviewBecause(std::string_view reason) {
    return SafetyVerdict{.risk = Risk::Review, .reason = std::string(reason)};
}

SafetyVerdict rootFolder() {
    return protectedBecause(tr("Root folder of the system or your user account."));
}

// A path the system would read differently from its text: ".." left over after
// normalisation (a relative path climbing out of where it starts) or a NUL byte, which
// ends the path early for every system call. Neither can be checked, so neither may pass.
bool cannotBeChecked(std::string_view normalized) {
    if (normalized.find('\0') != std::string_view::npos) {
        return true;
    }
    // Components are cut at each '/', and start runs up to size() inclusive so the last one is
    // seen: "a/../b" stops at its second component, while "a..b" passes. After the last component,
    // start becomes size()+1 and the loop ends.
    std::size_t start = 0;
    while (start <= normalized.size()) {
        const std::size_t end = std::min(normalized.find('/', start), normalized.size());
        if (normalized.substr(start, end - start) == "..") {
            return true;
        }
        start = end + 1;
    }
    return false;
}

// Counts runs of non-slash bytes and ignores repeated slashes: "/home/ann" is 2, "/home" is 1, and
// "/" and "" are 0.
std::size_t componentCount(std::string_view p) {
    std::size_t count = 0;
    bool inComponent = false;
    for (const char c : p) {
        if (c == '/') {
            inComponent = false;
        } else if (!inComponent) {
            inComponent = true;
            ++count;
        }
    }
    return count;
}

bool isSameOrBeneath(std::string_view p, std::string_view prefix) {
    // A '/' must follow the prefix directly, so "/usr" covers itself and "/usr/bin" but not
    // "/usrx"; a prefix of "/" matches only itself.
    return p == prefix ||
           (p.size() > prefix.size() && p.starts_with(prefix) && p[prefix.size()] == '/');
}

bool isInside(std::string_view p, std::string_view folder) {
    // The strict form: a folder is not inside itself.
    return p.size() > folder.size() && p.starts_with(folder) && p[folder.size()] == '/';
}

// Whether `p` is a folder that holds `place`.
bool holds(std::string_view p, std::string_view place) {
    // The argument order is reversed from isInside: the result is true when place lies strictly
    // below p, as in holds("/home", "/home/ann").
    return isInside(place, p);
}

std::optional<SafetyVerdict> systemRuleVerdict(std::string_view p) {
    for (const SafetyRule& rule : SafetyPolicy::systemRules()) {
        if (isSameOrBeneath(p, rule.path)) {
            return SafetyVerdict{.risk = rule.risk, .reason = std::string(rule.reason)};
        }
    }
    return std::nullopt;
}

std::optional<SafetyVerdict> packageMarkerVerdict(std::string_view p) {
    for (const std::string_view marker : SafetyPolicy::packageMarkers()) {
        // A marker matches anywhere in the path. Because it ends in '/', it matches only paths
        // inside a package, never the package folder itself. The first marker in list order wins.
        if (p.find(marker) == std::string_view::npos) {
            continue;
        }
        // The translated sentence carries the package's extension where "%1" stands.
        std::string reason(tr("Inside a .%1 package. Deleting individual pieces corrupts it; "
                              "remove the whole package if you no longer use it."));
        // The marker without its leading dot and trailing slash: ".app/" gives "app".
        const std::string_view extension = marker.substr(1, marker.size() - 2);
        // When the translation has no "%1", the sentence is used without the extension.
        if (const std::size_t slot = reason.find("%1"); slot != std::string::npos) {
            reason.replace(slot, 2, extension);
        }
        return protectedBecause(reason);
    }
    return std::nullopt;
}

// The account's table. The rows that protect come before the settings folders, which hold
// some of them.
std::vector<AccountRule> makeAccountRules(const AccountPlaces& places) {
    std::vector<AccountRule> rules;
    const auto add = [&rules](const std::vector<std::string>& paths, std::string_view reason,
                              Risk risk = Risk::Protected, bool coversItself = true) {
        for (const std::string& path : paths) {
            // Paths are normalised so they compare equal with the normalised path that verdict
            // builds.
            rules.push_back({.path = normalizePath(path),
                             .reason = reason,
                             .risk = risk,
                             .coversItself = coversItself});
        }
    };
    add(places.keys, tr("Your keychains: passwords, keys and certificates."));
    add(places.mail, tr("Your Mail mailboxes. Manage your email from the Mail app."));
    add(places.browserProfiles, tr("Safari history, bookmarks and tabs."));
    add(places.synced, tr("Synced files (Dropbox, Google Drive, OneDrive…). They would also be "
                          "deleted from the cloud."));
    add(places.own, tr("Dorvale’s own data and settings. Without them the history of what can be "
                       "restored is lost."));
    // These rows are Review, and with coversItself false the settings folders themselves fall to
    // later steps; only what lies inside them takes this row.
    add(places.settings, tr("App settings. Deleting them resets the apps."), Risk::Review, false);
    return rules;
}

SafetyVerdict standardFolder() {
    return protectedBecause(tr(
        "Standard folder in your user account. You can delete its contents, but not the folder."));
}

// An exact text match; a path below a listed one does not count.
bool listed(const std::vector<std::string>& paths, std::string_view p) {
    return std::find(paths.begin(), paths.end(), p) != paths.end();
}

} // namespace

// m_locations is converted to its matching form, and the later members are derived from it. This
// relies on those members being declared after m_locations, because initialisers run in
// declaration order.
SafetyPolicy::SafetyPolicy(const Locations& locations, const Workspace& workspace)
    : m_dataVolume(normalizePath(locations.dataVolume))
    , m_locations(locations.matchingForm())
    , m_places(AccountPlaces::of(m_locations))
    , m_trashFolder(normalizePath(m_locations.trashFolder()))
    , m_downloads(normalizePath(m_locations.downloadsFolder()))
    , m_junkFolders(JunkRule::placeFolders(m_locations))
    , m_workspace(workspace) {
    const std::string homeTrash = normalizePath(m_locations.homeTrash());
    // The home trash, the trash folder and the info folder inside the home trash are kept folders:
    // their contents may go, but keptFolderVerdict protects the folders themselves.
    m_trashFolders = {homeTrash, m_trashFolder, joinPath(homeTrash, "info")};
    std::vector<std::string> standard = m_locations.userFolders();
    standard.insert(standard.end(), m_places.baseFolders.begin(), m_places.baseFolders.end());
    for (const std::string& folder : standard) {
        // Unset (empty) folders are skipped so they never match; the rest are normalised so they
        // compare with the paths verdict builds.
        if (!folder.empty()) {
            m_standardFolders.push_back(normalizePath(folder));
        }
    }
    // Built last, from m_places, which the initialiser list has already filled.
    m_accountRules = makeAccountRules(m_places);
}

const std::vector<SafetyRule>& SafetyPolicy::systemRules() {
    // Built once on first use, even when several threads call at once, and shared by every policy.
    static const std::vector<SafetyRule> rules = makeSystemRules();
    return rules;
}

const std::vector<std::string_view>& SafetyPolicy::packageMarkers() {
    // Each marker ends in '/' so it matches only content inside a package; see
    // packageMarkerVerdict.
    static const std::vector<std::string_view> markers = {
        ".photoslibrary/", ".photolibrary/",  ".musiclibrary/", ".tvlibrary/",
        ".fcpbundle/",     ".imovielibrary/", ".app/",          ".logicx/",
    };
    return markers;
}

SafetyVerdict SafetyPolicy::verdict(std::string_view path) const {
    const std::string normalized = normalizePath(path);
    // Runs on the normalised text, so only the ".." components that normalisation could not
    // resolve are refused.
    if (cannotBeChecked(normalized)) {
        return protectedBecause(tr("This path can’t be checked safely, so Dorvale leaves it "
                                   "alone."));
    }
    const std::string_view p = matchingPath(normalized, m_dataVolume);
    // The first step that answers wins, so moving a step changes verdicts. Because holderVerdict
    // runs before accountVerdict, a folder inside a settings folder that holds a protected place
    // is protected for that place, rather than given the settings row's Review.
    if (auto found = rootFolderVerdict(p)) {
        return *found;
    }
    if (auto found = systemRuleVerdict(p)) {
        return *found;
    }
    if (auto found = holderVerdict(p)) {
        return *found;
    }
    if (auto found = keptFolderVerdict(p)) {
        return *found;
    }
    if (auto found = junkRuleVerdict(p)) {
        return *found;
    }
    if (auto found = accountVerdict(p)) {
        return *found;
    }
    if (auto found = packageMarkerVerdict(p)) {
        return *found;
    }
    if (auto found = applicationVerdict(p, normalized)) {
        return *found;
    }
    return generalVerdict(p);
}

// Mirrors the trigger of applicationVerdict, so a caller can tell from the text alone whether
// verdict may open a bundle. Trailing slashes are removed, except for a lone "/", so
// "/Applications/X.app/" gives true.
bool SafetyPolicy::verdictReadsDisk(std::string_view path) {
    while (path.size() > 1 && path.ends_with('/')) {
        path.remove_suffix(1);
    }
    return path.ends_with(".app");
}

std::optional<SafetyVerdict> SafetyPolicy::rootFolderVerdict(std::string_view p) const {
    static constexpr std::string_view roots[] = {"/", "/Users", "/Applications", "/Library"};
    // The path is a root when it is home itself or one of these fixed roots, when it has fewer
    // than two components ("/home", "/opt"), or when it holds home, as "/var/home" does for home
    // "/var/home/ann".
    if (p == m_locations.home || std::ranges::find(roots, p) != std::end(roots) ||
        componentCount(p) < 2 || holds(p, m_locations.home)) {
        return rootFolder();
    }
    return std::nullopt;
}

// Deleting a folder deletes what it holds: one that holds a protected place of the account is
// protected like that place. The standard folders themselves are judged in their own step.
std::optional<SafetyVerdict> SafetyPolicy::holderVerdict(std::string_view p) const {
    // A standard folder itself is left to accountVerdict. The early return skips both loops, so a
    // standard folder that holds a protected place is not judged here either.
    if (listed(m_standardFolders, p)) {
        return std::nullopt;
    }
    for (const std::string& folder : m_standardFolders) {
        if (holds(p, folder)) {
            return standardFolder();
        }
    }
    for (const AccountRule& rule : m_accountRules) {
        // Only Protected rows count: holding a Review settings folder does not make a folder
        // protected.
        if (rule.risk == Risk::Protected && holds(p, rule.path)) {
            return protectedBecause(rule.reason);
        }
    }
    return std::nullopt;
}

std::optional<SafetyVerdict> SafetyPolicy::keptFolderVerdict(std::string_view p) const {
    // Trash folders and junk base folders are protected themselves, so emptying them cannot remove
    // the folder; their children go on to the junk rules.
    if (listed(m_trashFolders, p) || JunkRule::isBaseFolder(p, m_junkFolders)) {
        return protectedBecause(
            tr("Folder used by macOS. Dorvale empties its contents but keeps the folder."));
    }
    return std::nullopt;
}

std::optional<SafetyVerdict> SafetyPolicy::junkRuleVerdict(std::string_view p) const {
    if (const JunkRule* rule = JunkRule::ruleForPath(p, m_junkFolders)) {
        // The rule's own risk and explanation become the verdict, so a child of a Review rule such
        // as system-logs is judged Review.
        return SafetyVerdict{.risk = rule->risk, .reason = rule->explanation};
    }
    return std::nullopt;
}

std::optional<SafetyVerdict> SafetyPolicy::accountVerdict(std::string_view p) const {
    if (listed(m_standardFolders, p)) {
        // A standard folder itself is protected here, after holderVerdict skipped it; its contents
        // fall through to the rows below.
        return standardFolder();
    }
    for (const AccountRule& rule : m_accountRules) {
        // The first matching row wins, in the order makeAccountRules built them.
        if (rule.coversItself ? isSameOrBeneath(p, rule.path) : isInside(p, rule.path)) {
            return SafetyVerdict{.risk = rule.risk, .reason = std::string(rule.reason)};
        }
    }
    return std::nullopt;
}

std::optional<SafetyVerdict> SafetyPolicy::applicationVerdict(std::string_view p,
                                                              const std::string& onDisk) const {
    if (!p.ends_with(".app")) {
        return std::nullopt;
    }
    // Apps under /System/ are protected without the bundle being opened.
    if (p.starts_with("/System/")) {
        return protectedBecause(tr("macOS app."));
    }
    const SafetyVerdict plainApplication =
        reviewBecause(tr("Application. Use Uninstall to remove its data too."));
    // The bundle is read where it lies, which is the path as given, prefix and all.
    const std::optional<Bundle> bundle = Bundle::open(onDisk);
    const std::optional<std::string> identifier =
        bundle ? bundle->bundleIdentifier() : std::nullopt;
    // A bundle that cannot be read, or one without an identifier, is still an application and is
    // judged Review.
    if (!identifier) {
        return plainApplication;
    }
    if (identifier->starts_with("com.apple.")) {
        return protectedBecause(tr("Apple app included with macOS or required by the system."));
    }
    const std::vector<std::string> running = m_workspace.runningBundleIdentifiers();
    // This check comes before the own-identifier check, so this program, when listed as running,
    // gets the open-app reason.
    if (std::ranges::find(running, *identifier) != running.end()) {
        return protectedBecause(tr("The app is open. Quit it before removing it."));
    }
    if (*identifier == ownBundleIdentifier) {
        return protectedBecause(tr("This is Dorvale."));
    }
    return plainApplication;
}

SafetyVerdict SafetyPolicy::generalVerdict(std::string_view p) const {
    // Matched by suffix, so the library folder itself is protected here; paths inside it were
    // already caught by the package markers.
    if (p.ends_with(".photoslibrary") || p.ends_with(".musiclibrary")) {
        return protectedBecause(tr("Your photo or music library. Manage it from its app."));
    }
    for (const std::string& folder : m_places.appData) {
        // Only children of an app data folder are flagged, never the folder itself.
        if (isInside(p, folder)) {
            return reviewBecause(
                tr("App data. The app may lose settings or content if it’s still installed."));
        }
    }
    // A home folder may itself lie in a shared tree (/var/home on some systems); what is in
    // it is the user's.
    const bool inHome = isInside(p, m_locations.home);
    // Skipped entirely for paths inside home: with home "/var/home/ann", "/var/home/ann/x" is not
    // treated as a shared file.
    for (const std::string_view shared :
         {"/Library/", "/private/", "/usr/", "/opt/", "/var/", "/srv/"}) {
        if (!inHome && p.starts_with(shared)) {
            return reviewBecause(tr("Shared file used by the system or a tool. May require an "
                                    "administrator password."));
        }
    }
    // Children of Downloads and of the trash folder are the only Safe verdicts this fallback
    // gives.
    if (isInside(p, m_downloads)) {
        return SafetyVerdict{.risk = Risk::Safe,
                             .reason = std::string(tr("Download. Make sure you don’t need it."))};
    }
    if (isInside(p, m_trashFolder)) {
        return SafetyVerdict{.risk = Risk::Safe,
                             .reason = std::string(tr("Already in the Trash."))};
    }
    if (inHome) {
        return reviewBecause(tr("Personal file. Make sure you have a backup if it matters."));
    }
    // Reached only by a path outside home that no step above matched.
    return reviewBecause(tr("Review before deleting."));
}

} // namespace dorvale
