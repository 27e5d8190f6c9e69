#include "model/JunkScan.hpp"

#include "model/Scanner.hpp"
#include "platform/FileDates.hpp"
#include "platform/FolderListing.hpp"
#include "platform/ParallelMap.hpp"
#include "platform/Paths.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <string_view>

namespace dorvale::JunkScan {

namespace {

bool passesNameFilters(const JunkRule& rule, const JunkPlace& place, std::string_view name) {
    if (rule.excludedNames.contains(name) || !place.picks(name)) {
        return false;
    }
    // Folder view settings are noise everywhere except in the Trash, where emptying means
    // removing everything.
    if (name == ".DS_Store" && rule.id != "trash") {
        return false;
    }
    return rule.acceptsExtension(name);
}

// The item a child of the base folder makes, or nothing when a filter rejects it or there
// is nothing to reclaim. A child that vanished since the listing has no date and measures
// nothing, so it is dropped like an empty one.
std::optional<JunkItem> examineChild(const JunkRule& rule, const JunkPlace& place,
                                     const std::string& base, std::string_view name,
                                     std::optional<Timestamp> cutoff) {
    if (!passesNameFilters(rule, place, name)) {
        return std::nullopt;
    }
    // The path stays exactly base + "/" + name: later steps (such as removing an item's
    // description from the Trash) recognise where it lies from the text alone.
    std::string path = joinPath(base, name);
    const std::optional<Timestamp> modified = contentModificationDate(path);
    if (cutoff && modified && *modified > *cutoff) {
        return std::nullopt;
    }
    const DirectorySize measured = Scanner::directorySize(path);
    if (measured.bytes < 1 || measured.count < 1) {
        return std::nullopt;
    }
    return JunkItem{.id = std::move(path),
                    .ruleID = rule.id,
                    .size = measured.bytes,
                    .fileCount = measured.count,
                    .modified = modified};
}

template <typename T, typename Size>
void sortLargestFirst(std::vector<T>& values, Size size) {
    std::stable_sort(values.begin(), values.end(),
                     [&](const T& a, const T& b) { return size(a) > size(b); });
}

} // namespace

std::optional<JunkFinding> collectItems(const JunkRule& rule, const Locations& locations,
                                        const Clock& clock) {
    std::optional<Timestamp> cutoff;
    if (rule.minAgeDays) {
        cutoff = clock.now() - *rule.minAgeDays * secondsPerDay;
    }
    std::optional<JunkFinding> finding;
    for (const JunkPlace& place : rule.places) {
        for (const std::string& base : place.baseFolders(locations)) {
            const auto names = listFolder(base);
            if (!names) {
                continue;
            }
            if (!finding) {
                finding = JunkFinding{.rule = rule, .items = {}};
            }
            for (const std::string& name : *names) {
                if (auto item = examineChild(rule, place, base, name, cutoff)) {
                    finding->items.push_back(std::move(*item));
                }
            }
        }
    }
    if (finding) {
        sortLargestFirst(finding->items, [](const JunkItem& item) { return item.size; });
    }
    return finding;
}

std::vector<JunkFinding> scanRules(std::span<const JunkRule> rules, const Locations& locations,
                                   const Clock& clock) {
    // Results come back in the order of the rules, whichever finishes first, so equal
    // totals always end up in catalogue order.
    auto results = parallelMap(
        rules, [&](const JunkRule& rule) { return collectItems(rule, locations, clock); });
    std::vector<JunkFinding> findings;
    for (auto& result : results) {
        if (result && !result->items.empty()) {
            findings.push_back(std::move(*result));
        }
    }
    sortLargestFirst(findings, [](const JunkFinding& finding) { return finding.totalSize(); });
    return findings;
}

} // namespace dorvale::JunkScan
