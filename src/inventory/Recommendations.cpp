/*
 * Builds the overview's recommendation cards from results already computed, without touching the
 * disk. Each card function checks one condition over the junk findings, the developer items or the
 * scan tree, and returns an optional Recommendation. buildRecommendations calls all six in a fixed
 * order, keeps the ones that are present, and stable-sorts them largest first. The two cards that
 * read the tree return nothing when the scan is null. junkFinding picks a finding by its rule id
 * for the Trash and installers cards.
 */
#include "inventory/Recommendations.hpp"

#include "inventory/ScanLookup.hpp"
#include "model/MatchingPath.hpp"
#include "platform/AccountPlaces.hpp"
#include "platform/Clock.hpp"
#include "platform/Paths.hpp"
#include "platform/Tr.hpp"

#include <algorithm>
#include <optional>
#include <string>

namespace dorvale {

namespace {

namespace Actions = RecommendationActions;
using Card = std::optional<Recommendation>;

// Sizes are decimal: 50 MB, 500 MB, 1 GB and 2 GB.
constexpr std::int64_t junkThreshold = 50'000'000;
// The size at or above which one file counts as large. The same value goes into the filter that
// the old large files card opens.
constexpr std::int64_t largeFileSize = 500'000'000;
constexpr std::int64_t developerThreshold = 1'000'000'000;
constexpr std::int64_t downloadsThreshold = 2'000'000'000;
// Converted to seconds against `now` in oldLargeFiles, and passed unchanged as days to the filter
// the card opens.
constexpr int oldFileDays = 180;

// Palette colours that no storage bucket carries.
constexpr Rgb cautionColor{242, 163, 58};
constexpr Rgb accentSecondaryColor{47, 213, 201};

// Each item of the finding becomes one plan candidate, all with the same removal mode. The path is
// the item's id and the shown name is its last component.
std::vector<PlanCandidate> candidates(const JunkFinding& finding, Removal removal) {
    std::vector<PlanCandidate> items;
    items.reserve(finding.items.size());
    for (const JunkItem& item : finding.items) {
        items.push_back({.path = item.id,
                         .name = std::string(lastComponent(item.id)),
                         .size = item.size,
                         .removal = removal});
    }
    return items;
}

// Sums only findings whose rule is Safe and part of Smart Clean, so the total matches what the
// StartSmartClean action would clean.
Card safeJunkCard(std::span<const JunkFinding> junk) {
    std::int64_t total = 0;
    for (const JunkFinding& finding : junk) {
        const JunkRule& rule = finding.rule;
        // The Trash has a card of its own.
        if (rule.risk == Risk::Safe && rule.inSmartClean && rule.id != "trash") {
            total += finding.totalSize();
        }
    }
    // The test is strictly above the threshold. A total of exactly 50,000,000 bytes shows no card,
    // while 30 MB of caches plus 25 MB of logs (55,000,000) does.
    if (total <= junkThreshold) {
        return std::nullopt;
    }
    return Recommendation{
        .id = "junk",
        .symbol = "sparkles",
        .tint = color(StorageBucket::Junk),
        .title = std::string(tr("Safe junk")),
        .detail = std::string(
            tr("Caches, logs and leftovers that regenerate on their own. One click to clean.")),
        .size = total,
        .action = Actions::StartSmartClean{},
    };
}

// Uses the same 50 MB bar as safe junk. The deletion it asks for lists every item in the Trash and
// removes them permanently rather than moving them to the Trash again.
Card trashCard(std::span<const JunkFinding> junk) {
    const JunkFinding* trash = junkFinding(junk, "trash");
    if (trash == nullptr || trash->totalSize() <= junkThreshold) {
        return std::nullopt;
    }
    return Recommendation{
        .id = "trash",
        .symbol = "trash.fill",
        .tint = color(StorageBucket::Trash),
        .title = std::string(tr("Empty the Trash")),
        .detail = std::string(tr("Whatever is in the Trash still takes up space.")),
        .size = trash->totalSize(),
        .action = Actions::RequestDeletion{.title = std::string(tr("Empty the Trash")),
                                           .items = candidates(*trash, Removal::Permanent)},
    };
}

Card installersCard(std::span<const JunkFinding> junk) {
    const JunkFinding* installers = junkFinding(junk, "old-installers");
    // There is no size threshold: any non-empty finding with a positive total shows the card. Each
    // installer goes to the Trash.
    if (installers == nullptr || installers->items.empty() || installers->totalSize() <= 0) {
        return std::nullopt;
    }
    // The item count fills the %n plural form of the detail text.
    const auto count = static_cast<std::int64_t>(installers->items.size());
    return Recommendation{
        .id = "installers",
        .symbol = "shippingbox.fill",
        .tint = color(StorageBucket::Archives),
        .title = std::string(tr("Forgotten installers")),
        .detail = tr("%n .dmg/.pkg files in Downloads older than a week.", count),
        .size = installers->totalSize(),
        .action = Actions::RequestDeletion{.title = std::string(tr("Delete installers")),
                                           .items = candidates(*installers, Removal::Trash)},
    };
}

// The number and combined bytes of the files that oldLargeFiles counts.
struct FileTotal {
    std::int64_t count = 0;
    std::int64_t size = 0;
};

// The folders of the account that apps keep their data in, each with a trailing "/".
std::vector<std::string> appDataPrefixes(const Locations& matching) {
    const AccountPlaces places = AccountPlaces::of(matching);
    std::vector<std::string> prefixes;
    for (const auto* group : {&places.settings, &places.appData}) {
        for (const std::string& folder : *group) {
            // The trailing "/" makes the starts_with test in oldLargeFiles match whole folder
            // names only. For example, ".../Caches/" does not match a folder named
            // ".../CachesOld/".
            prefixes.push_back(joinPath(folder, ""));
        }
    }
    // An unset cache home adds no prefix.
    if (!matching.cacheHome.empty()) {
        prefixes.push_back(joinPath(matching.cacheHome, ""));
    }
    return prefixes;
}

/// The large files in the home folder, outside the folders apps keep their data in,
/// unchanged for half a year.
FileTotal oldLargeFiles(const ScanResult& scan, const Locations& locations, Timestamp now) {
    // A file is old only when it was modified strictly before this instant.
    const Timestamp cutoff = now - oldFileDays * secondsPerDay;
    // The home folder, the app data prefixes and each file's folder are all compared in matching
    // form, so the prefix tests compare like with like.
    const Locations matching = locations.matchingForm();
    const std::string home = joinPath(matching.home, "");
    const std::vector<std::string> appData = appDataPrefixes(matching);
    const auto isAppData = [&appData](const std::string& folder) {
        return std::any_of(appData.begin(), appData.end(), [&folder](const std::string& prefix) {
            return folder.starts_with(prefix);
        });
    };
    // A name holds no "/", so whether a file lies in the home folder and outside the apps'
    // data is decided by its folder's path alone: files of one folder come one after another
    // in walk order, and the path is rebuilt once for each folder that holds old large files.
    const FileNode* lastFolder = nullptr;
    bool lastCounts = false;
    FileTotal total;
    for (const FileNode* file : scan.files) {
        // A file of exactly 500,000,000 bytes passes this size test. Files modified at or after
        // the cutoff, and files marked deleted, are skipped before any path is built.
        if (file->size() < largeFileSize || !(file->modified() < cutoff) || file->deleted()) {
            continue;
        }
        // The verdict is recomputed only when the folder changes. A file with no parent gets an
        // empty folder path, which fails the home test unless home itself is empty.
        if (file->parent() != lastFolder || lastFolder == nullptr) {
            lastFolder = file->parent();
            const std::string folder =
                lastFolder != nullptr
                    ? joinPath(
                          MatchingPath::ofRealPath(lastFolder->path(), locations.dataVolume).text(),
                          "")
                    : std::string();
            // Because the folder ends in "/", a file directly in the home folder counts: its
            // folder equals the home prefix.
            lastCounts = folder.starts_with(home) && !isAppData(folder);
        }
        if (lastCounts) {
            ++total.count;
            total.size += file->size();
        }
    }
    return total;
}

// With a null scan, or with no file passing the tests, there is no card. Unlike the other cards,
// any count of one or more is enough.
Card oldLargeFilesCard(const ScanResult* scan, const Locations& locations, Timestamp now) {
    if (scan == nullptr) {
        return std::nullopt;
    }
    const FileTotal files = oldLargeFiles(*scan, locations, now);
    if (files.count == 0) {
        return std::nullopt;
    }
    // Made before the card: built inside it, the action makes g++ 12 warn at -O2 and above that
    // the variant's other alternatives may be read uninitialised.
    RecommendationAction showFiles = Actions::OpenLargeFiles{
        .filter = {.minSize = largeFileSize,
                   .modifiedOlderThanDays = oldFileDays,
                   .pathPrefix = joinPath(locations.matchingForm().home, "")}};
    return Recommendation{
        .id = "oldbig",
        .symbol = "clock.badge.exclamationmark.fill",
        .tint = cautionColor,
        .title = std::string(tr("Forgotten large files")),
        .detail = tr("%n files over 500 MB unchanged for 6 months.", files.count),
        .size = files.size,
        .action = std::move(showFiles),
    };
}

// Only items removed permanently are summed. For example, 600 MB plus 700 MB of permanent items
// (1,300,000,000) exceed 1 GB and show the card; any items bound for the Trash add nothing.
Card developerCard(std::span<const DevItem> developerItems) {
    std::int64_t total = 0;
    // What goes to the Trash still takes space until the Trash is emptied.
    for (const DevItem& item : developerItems) {
        if (item.removal == Removal::Permanent) {
            total += item.size;
        }
    }
    if (total <= developerThreshold) {
        return std::nullopt;
    }
    return Recommendation{
        .id = "dev",
        .symbol = "hammer.fill",
        .tint = color(StorageBucket::Developer),
        .title = std::string(tr("Developer artifacts")),
        .detail = std::string(
            tr("node_modules, virtual environments and builds that can be regenerated.")),
        .size = total,
        .action = Actions::OpenSection{.section = RecommendedSection::Developer},
    };
}

// Needs the scan to hold a node for Downloads, and that node's size must be strictly over
// 2,000,000,000 bytes. The explorer action takes a copy of the shared scan, so the tree that the
// folder chain points into stays alive as long as the action does.
Card downloadsCard(const std::shared_ptr<const ScanResult>& scan, const Locations& locations) {
    if (scan == nullptr) {
        return std::nullopt;
    }
    // The lookup compares the scanned root as a whole path component, so a scan of a folder
    // named like the start of "Downloads" never stands for it.
    const MatchingPath path =
        MatchingPath::ofRealPath(locations.downloadsFolder(), locations.dataVolume);
    const FileNode* downloads = nodeFromLastScan(*scan, path, locations.dataVolume);
    if (downloads == nullptr || downloads->size() <= downloadsThreshold) {
        return std::nullopt;
    }
    return Recommendation{
        .id = "downloads",
        .symbol = "arrow.down.circle.fill",
        .tint = accentSecondaryColor,
        .title = std::string(tr("Downloads folder")),
        .detail = std::string(tr("Review what you no longer need, sorted by size.")),
        .size = downloads->size(),
        .action = Actions::OpenExplorer{.scan = scan, .stack = folderChain(*downloads)},
    };
}

} // namespace

// A linear search that returns the first match. The pointer points into the caller's span and is
// valid only while that storage is.
const JunkFinding* junkFinding(std::span<const JunkFinding> junk, std::string_view id) {
    const auto found = std::find_if(
        junk.begin(), junk.end(), [id](const JunkFinding& finding) { return finding.id() == id; });
    return found == junk.end() ? nullptr : &*found;
}

std::vector<Recommendation> buildRecommendations(const std::shared_ptr<const ScanResult>& scan,
                                                 std::span<const JunkFinding> junk,
                                                 std::span<const DevItem> developerItems,
                                                 const Locations& locations, Timestamp now) {
    // All six cards are evaluated every time. Their order in this array decides the order among
    // cards of equal size.
    const Card cards[] = {
        safeJunkCard(junk),
        trashCard(junk),
        installersCard(junk),
        oldLargeFilesCard(scan.get(), locations, now),
        developerCard(developerItems),
        downloadsCard(scan, locations),
    };
    std::vector<Recommendation> shown;
    for (const Card& card : cards) {
        if (card) {
            shown.push_back(*card);
        }
    }
    // The sort is stable, so a 3 GB Trash card and a 3 GB Downloads card keep their array order,
    // with Trash first.
    std::stable_sort(
        shown.begin(), shown.end(),
        [](const Recommendation& a, const Recommendation& b) { return a.size > b.size; });
    return shown;
}

} // namespace dorvale
