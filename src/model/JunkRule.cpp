/*
 * Builds the fixed catalogue of junk rules once and answers which rule, if any, owns a path.
 * makeCatalogue assembles the rules with the place and entry helpers, and all() keeps them in a
 * function-local static. placeFolders resolves each place's folder into a table indexed by rule,
 * then place, in catalogue order. ruleForPath and isBaseFolder walk that table alongside all(), so
 * the table must come from placeFolders over the same catalogue for the indices to line up.
 * lowercasePathExtension feeds the extension filter that acceptsExtension applies.
 */
#include "model/JunkRule.hpp"

#include "platform/Bundle.hpp"
#include "platform/InstallerExtensions.hpp"
#include "platform/Paths.hpp"
#include "platform/ToolCaches.hpp"
#include "platform/Tr.hpp"

#include <algorithm>

namespace dorvale {

namespace {

// A named yes/no for the smart-clean flag, so each catalogue entry reads as a word rather than a
// bare bool.
enum class Smart : bool { No, Yes };

using Root = JunkPlace::Root;
using Pick = JunkPlace::Pick;

JunkPlace place(Root root, std::string path = {}, Pick pick = Pick::Any,
                JunkPlace::Names names = {}) {
    return JunkPlace{
        .root = root, .path = std::move(path), .pick = pick, .names = std::move(names)};
}

// The same folder inside every folder of `path` beneath `root`.
JunkPlace placeInEach(Root root, std::string path, std::string inEach, Pick pick = Pick::Any) {
    JunkPlace found = place(root, std::move(path), pick);
    found.inEach = std::move(inEach);
    return found;
}

// Fills every field except excludedNames, extensions and minAgeDays, which keep their defaults
// unless they are set on the finished rule afterwards.
JunkRule entry(std::string id, JunkGroup group, std::string_view title,
               std::string_view explanation, std::vector<JunkPlace> places, Risk risk,
               Removal removal, Smart smart) {
    JunkRule rule;
    rule.id = std::move(id);
    rule.group = group;
    rule.title = title;
    rule.explanation = explanation;
    rule.risk = risk;
    rule.places = std::move(places);
    rule.removal = removal;
    rule.inSmartClean = smart == Smart::Yes;
    return rule;
}

// The catalogue's rules with their places on this desktop. The rules for the tools and
// folders of another system (its saved window state, mail downloads, IDE and simulator data,
// device updates and backups) have no place here and are left out; the others keep their
// order.
std::vector<JunkRule> makeCatalogue() {
    // The same tool cache names split CacheHome in two: user-caches takes every child not in the
    // set (Unlisted) and dot-cache takes those in it (Listed), so a child of the cache folder
    // matches at most one of these two places.
    const JunkPlace::Names& toolCaches = toolCacheNames();
    std::vector<JunkRule> rules = {
        entry("user-caches", JunkGroup::System, tr("App caches"),
              tr("Temporary copies apps keep to run faster. They’re rebuilt automatically; some "
                 "apps may take a little longer the first time."),
              {place(Root::CacheHome, {}, Pick::Unlisted, toolCaches),
               placeInEach(Root::FlatpakApps, {}, "cache")},
              Risk::Safe, Removal::Permanent, Smart::Yes),
        entry("user-logs", JunkGroup::System, tr("Logs and crash reports"),
              tr("Activity and error history from apps. Only useful for diagnosing problems."),
              {place(Root::Home, {}, Pick::Listed, {".xsession-errors.old"}),
               placeInEach(Root::StateHome, {}, "log", Pick::RotatedLogs),
               place(Root::DataHome, "xorg", Pick::RotatedLogs)},
              Risk::Safe, Removal::Permanent, Smart::Yes),
        entry("system-logs", JunkGroup::System, tr("System logs"),
              tr("Logs shared by all users. May require administrator permissions."),
              {place(Root::System, "/var/log", Pick::RotatedLogs)}, Risk::Review,
              Removal::Permanent, Smart::No),
        entry("trash", JunkGroup::Trash, tr("Trash"),
              tr("Everything you’ve already moved to the Trash. Emptying it actually frees the "
                 "space."),
              {place(Root::Trash)}, Risk::Safe, Removal::Permanent, Smart::Yes),
        entry("npm-cache", JunkGroup::Developer, tr("npm cache"),
              tr("Packages downloaded by npm. Downloaded again when you install."),
              {place(Root::Home, ".npm/_cacache")}, Risk::Safe, Removal::Permanent, Smart::No),
        entry("gradle-cache", JunkGroup::Developer, tr("Gradle cache"),
              tr("Dependencies downloaded by Gradle (Android/Java)."),
              {place(Root::Home, ".gradle/caches")}, Risk::Safe, Removal::Permanent, Smart::No),
        entry("dot-cache", JunkGroup::Developer, tr("Tool caches (~/.cache)"),
              tr("pip, Hugging Face, pre-commit… Note: they may contain large models you’d have to "
                 "download again."),
              {place(Root::CacheHome, {}, Pick::Listed, toolCaches)}, Risk::Review,
              Removal::Permanent, Smart::No),
        entry("old-installers", JunkGroup::Downloads, tr("Installers in Downloads"),
              tr(".dmg/.pkg/.xip files downloaded more than a week ago. The app is usually already "
                 "installed."),
              {place(Root::Downloads)}, Risk::Review, Removal::Trash, Smart::No),
    };
    // This program's own cache folder is never offered.
    rules.front().excludedNames = {std::string(ownBundleIdentifier),
                                   std::string(applicationFolderName)};
    // front() and back() are chosen by position, so user-caches must stay first and old-installers
    // last; otherwise the exclusions, extensions and age would land on another rule.
    JunkRule& installers = rules.back();
    installers.extensions = JunkRule::Names(installerExtensions.begin(), installerExtensions.end());
    // collectItems turns this into a cutoff of now minus 7 × secondsPerDay and leaves out children
    // modified after it.
    installers.minAgeDays = 7;
    return rules;
}

} // namespace

const std::vector<JunkRule>& JunkRule::all() {
    // A function-local static is initialised once, even when first calls arrive on several threads
    // at once, and the vector is const afterwards. Returned references, and the rule pointers
    // ruleForPath hands out, therefore stay valid.
    static const std::vector<JunkRule> catalogue = makeCatalogue();
    return catalogue;
}

bool JunkRule::acceptsExtension(std::string_view name) const {
    // With no filter, every name passes. Otherwise the lower-cased extension must be in the set,
    // so "Setup.DMG" is looked up as "dmg".
    return !extensions || extensions->contains(lowercasePathExtension(name));
}

const JunkRule* JunkRule::ruleForPath(std::string_view path, const Locations& locations) {
    // Resolves every place's folder on each call; callers that ask about many paths should build
    // placeFolders once and use the other overload.
    return ruleForPath(path, placeFolders(locations));
}

const JunkRule* JunkRule::ruleForPath(std::string_view path, const PlaceFolders& folders) {
    // Lexical normalisation keeps "Caches/../Documents" from passing as a cache.
    const std::string normalized = normalizePath(path);
    const std::vector<JunkRule>& rules = all();
    for (std::size_t r = 0; r < rules.size(); ++r) {
        const JunkRule& rule = rules[r];
        for (std::size_t p = 0; p < rule.places.size(); ++p) {
            const JunkPlace& place = rule.places[p];
            // folders[r][p] must be the folder of rules[r].places[p]. A folder that is "" (no such
            // root here) makes locateIn give nothing.
            const auto position = place.locateIn(normalized, folders[r][p]);
            // A base folder itself belongs to no rule here; isBaseFolder answers for it instead.
            if (!position || position->isBase) {
                continue;
            }
            // An excluded name ends the whole search, so no later place or rule can claim that
            // child.
            if (rule.excludedNames.contains(position->child)) {
                return nullptr;
            }
            // A place that locates the path but does not pick the child falls through to the next
            // place and rule. For <cacheHome>/<name> with name in the tool cache set, the Unlisted
            // place of user-caches rejects it, and the Listed place of dot-cache later returns
            // dot-cache.
            if (place.picks(position->child) && rule.acceptsExtension(position->child)) {
                return &rule;
            }
        }
    }
    return nullptr;
}

// Compares the path as given, so unlike ruleForPath it expects the caller to have normalised it
// already.
bool JunkRule::isBaseFolder(std::string_view path, const PlaceFolders& folders) {
    const std::vector<JunkRule>& rules = all();
    for (std::size_t r = 0; r < rules.size(); ++r) {
        for (std::size_t p = 0; p < rules[r].places.size(); ++p) {
            const auto position = rules[r].places[p].locateIn(path, folders[r][p]);
            if (position && position->isBase) {
                return true;
            }
        }
    }
    return false;
}

// Every rule gets a row and every place an entry, empty ones included, so the indices stay aligned
// with all().
JunkRule::PlaceFolders JunkRule::placeFolders(const Locations& locations) {
    PlaceFolders folders;
    for (const JunkRule& rule : all()) {
        std::vector<std::string>& ofRule = folders.emplace_back();
        for (const JunkPlace& place : rule.places) {
            ofRule.push_back(place.folder(locations));
        }
    }
    return folders;
}

std::string lowercasePathExtension(std::string_view name) {
    std::string extension(nameExtension(name));
    // Only ASCII A–Z are lowered; all other bytes, including those of UTF-8 sequences, are kept as
    // they are.
    for (char& c : extension) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return extension;
}

} // namespace dorvale
