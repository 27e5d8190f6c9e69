/*
 * Measures how much space each row of a fixed eight-row catalogue of the system's own data takes
 * on this system. jobsFor resolves every row's places (the vm row takes the swap files instead of
 * folders) and records, for each place, the other rows' places nested strictly inside it.
 * measureOne sums a row's places: it prefers sizes from the prior scan lookup and walks the disk,
 * excluding nested places, only where the scan knows nothing. measure runs one job per row through
 * parallelMap, drops empty rows and sorts the rest largest first. lookUpSizes keeps only plain
 * sizes, so its result can cross threads.
 */
#include "inventory/SystemDataPart.hpp"

#include "model/Scanner.hpp"
#include "platform/FileOperations.hpp"
#include "platform/ParallelMap.hpp"
#include "platform/Paths.hpp"
#include "platform/SystemDataPlaces.hpp"
#include "platform/Tr.hpp"

#include <algorithm>
#include <array>
#include <set>

namespace dorvale {

namespace {

// The texts are those of the original catalogue; this desktop's wording words them for the
// places each row stands for here (`SystemDataPlaces`).
constexpr std::array<SystemDataComponent, 8> components = {{
    {"vm", "Swap and sleep image",
     "Virtual memory macOS writes to disk when RAM is full, plus the hibernation image.",
     "Managed by macOS. Restarting the Mac usually shrinks it.", Risk::Protected, "memorychip"},
    {"tmp", "Temporary files", "Per-app temporary files and caches kept by macOS.",
     "Cleared automatically on restart. Don't delete by hand while apps are running.",
     Risk::Protected, "clock.arrow.circlepath"},
    {"assets", "Downloaded system assets",
     "Apple Intelligence models, voices, dictionaries, fonts and other components macOS "
     "downloads on demand.",
     "Disable features you don't use (Apple Intelligence, extra voices) in System Settings to "
     "reclaim space.",
     Risk::Review, "square.stack.3d.up.fill"},
    {"updates", "macOS update downloads", "Installers for pending macOS updates.",
     "Install or cancel the pending update in System Settings › General › Software "
     "Update.",
     Risk::Review, "arrow.down.circle"},
    {"simulators", "iOS Simulator runtimes",
     "Simulator runtimes installed by Xcode (several GB each).",
     "Remove unused runtimes in Xcode › Settings › Components.", Risk::Review, "archivebox.fill"},
    {"spotlight", "Spotlight index", "The search index for this disk.",
     "Rebuild it from System Settings › Spotlight if it seems too large.", Risk::Protected,
     "magnifyingglass"},
    {"caches", "Shared caches", "Caches shared by all users and system services.",
     "Usually safe to let macOS manage. Dorvale's Junk view covers your own caches.", Risk::Review,
     "shippingbox"},
    {"logs", "System logs", "Diagnostic logs written by macOS.",
     "macOS rotates them automatically.", Risk::Protected, "doc.text"},
}};

// One normalized path of a row.
struct Place {
    std::string path;
    // The places of other rows inside this one: counted there, not here.
    std::set<std::string> inner;
};

// A row and its places on this system. `component` points into the static catalogue, so it never
// dangles.
struct Job {
    const SystemDataComponent* component = nullptr;
    std::vector<Place> places;
};

// The length test excludes the folder itself. When two rows list the same path, neither treats it
// as nested, so nothing is subtracted for it.
bool isStrictlyInside(const std::string& path, const std::string& folder) {
    return path.size() > folder.size() && isSameOrInside(path, folder);
}

// Every row's places on this system, each with the other rows' places that lie inside it.
std::vector<Job> jobsFor(const Locations& locations, std::vector<std::string> swapFiles) {
    std::vector<Job> jobs;
    for (const SystemDataComponent& component : components) {
        std::vector<std::string> paths = SystemDataPlaces::folders(component.id, locations);
        // The swap files replace the vm row's folder list entirely. They are moved in from the
        // by-value parameter.
        if (component.id == "vm") {
            paths = std::move(swapFiles);
        }
        Job job{&component, {}};
        for (std::string& path : paths) {
            job.places.push_back({normalizePath(path), {}});
        }
        jobs.push_back(std::move(job));
    }
    // Runs only after `jobs` has stopped growing, so comparing addresses with `&other != &job` is
    // stable. That test skips the row's own places, so a row never subtracts its own nested places
    // from itself. The loop is quadratic in the total number of places.
    for (Job& job : jobs) {
        for (Place& place : job.places) {
            for (const Job& other : jobs) {
                for (const Place& candidate : other.places) {
                    if (&other != &job && isStrictlyInside(candidate.path, place.path)) {
                        place.inner.insert(candidate.path);
                    }
                }
            }
        }
    }
    return jobs;
}

// What one place holds beyond the places of other rows inside it: from the scan when it
// knows the place, else walked.
ScannedPlace measurePlace(const Place& place, const ScannedPlaces& scanned) {
    // Nested places that the scan also knows are subtracted. Nested places the scan lacks stay
    // counted. For example, /var/cache at 10 GB holding another row's 4 GB place gives 6 GB. The
    // result can go negative; measureOne clamps it.
    if (const auto found = scanned.find(place.path); found != scanned.end()) {
        ScannedPlace measured = found->second;
        for (const std::string& inner : place.inner) {
            if (const auto part = scanned.find(inner); part != scanned.end()) {
                measured.size -= part->second.size;
            }
        }
        return measured;
    }
    // The walk skips the nested paths itself, so no subtraction is needed on this path.
    const DirectorySize size = Scanner::directorySize(place.path, place.inner);
    return {size.bytes, size.complete};
}

std::optional<SystemDataPart> measureOne(const Job& job, const ScannedPlaces& scanned) {
    const SystemDataComponent& component = *job.component;
    SystemDataPart part{
        .id = std::string(component.id),
        .title = std::string(tr(component.title)),
        .explanation = std::string(tr(component.explanation)),
        .advice = std::string(tr(component.advice)),
        .risk = component.risk,
        .symbol = std::string(component.symbol),
    };
    for (const Place& place : job.places) {
        // A place that cannot even be looked at may be there: it is unread, not missing.
        const Presence presence = presenceOf(place.path);
        if (presence == Presence::Missing) {
            continue;
        }
        const ScannedPlace measured =
            presence == Presence::Present ? measurePlace(place, scanned) : ScannedPlace{0, false};
        // Clamps a negative difference left by measurePlace's subtraction to zero.
        part.size += std::max<std::int64_t>(measured.size, 0);
        part.incomplete = part.incomplete || !measured.complete;
        if (presence == Presence::Present) {
            part.places.push_back(place.path);
        }
    }
    // A row whose places are all missing or unreadable sums to zero and is dropped, even when it
    // is marked incomplete.
    if (part.size < 1) {
        return std::nullopt;
    }
    // The first present place, in catalogue order, is the one shown in the file manager.
    if (!part.places.empty()) {
        part.path = part.places.front();
    }
    return part;
}

} // namespace

std::span<const SystemDataComponent> SystemDataPart::catalogue() {
    return components;
}

ScannedPlaces SystemDataPart::lookUpSizes(const Locations& locations, const ScanLookup& lookup) {
    ScannedPlaces scanned;
    for (const SystemDataComponent& component : components) {
        for (const std::string& folder : SystemDataPlaces::folders(component.id, locations)) {
            // Paths are normalized the same way jobsFor normalizes them, so measurePlace's lookups
            // find these keys. A folder listed by two rows is stored once.
            const std::string path = normalizePath(folder);
            const FileNode* node = lookup(MatchingPath::ofRealPath(path, locations.dataVolume));
            if (node != nullptr) {
                scanned.insert_or_assign(path, ScannedPlace{node->size(), !node->unreadable()});
            }
        }
    }
    return scanned;
}

std::vector<SystemDataPart> SystemDataPart::measure(const Locations& locations,
                                                    const ScannedPlaces& scanned) {
    // The swap files are fetched here and handed to jobsFor, which gives them to the vm row.
    const std::vector<Job> jobs = jobsFor(locations, SystemDataPlaces::swapFiles(locations));
    const std::vector<std::optional<SystemDataPart>> measured =
        parallelMap(std::span<const Job>(jobs),
                    [&scanned](const Job& job) { return measureOne(job, scanned); });
    std::vector<SystemDataPart> parts;
    for (const std::optional<SystemDataPart>& part : measured) {
        if (part) {
            parts.push_back(*part);
        }
    }
    // The sort is stable, so rows of equal size keep the order in which `measured` holds them.
    std::stable_sort(
        parts.begin(), parts.end(),
        [](const SystemDataPart& a, const SystemDataPart& b) { return a.size > b.size; });
    return parts;
}

std::vector<SystemDataPart> SystemDataPart::measureAll(const Locations& locations,
                                                       const ScanLookup& lookup) {
    // The lookup runs entirely on the calling thread before measure starts any walk.
    return measure(locations, lookUpSizes(locations, lookup));
}

} // namespace dorvale
