/*
 * Works out the composition card's figures from the category bytes. It sums them without
 * overflowing. For a whole-disk scan with the volume's figures, it also adds the used space the
 * scan did not find and makes the bar stand for the whole volume.
 */
#include "analysis/overview/Composition.hpp"

#include "app/AppState.hpp"
#include "platform/SaturatingSum.hpp"

#include <algorithm>

namespace dorvale {

Composition Composition::of(std::vector<std::pair<StorageBucket, std::int64_t>> entries,
                            const std::optional<VolumeInfo>& volume,
                            const std::optional<ScanTarget>& scanned, std::int64_t scannedBytes) {
    Composition composition;
    composition.entries = std::move(entries);
    for (const auto& [bucket, bytes] : composition.entries) {
        composition.total = saturatingSum(composition.total, bytes);
    }
    // Only a scan of the whole disk is measured against the volume: what a folder's scan left
    // out is the rest of the disk, not the system.
    const bool wholeDisk = volume && scanned && scanned->kind() == ScanTarget::Kind::WholeDisk;
    if (!wholeDisk) {
        composition.barTotal = composition.total;
        return composition;
    }
    // Example: 500 GB used and 420 GB scanned give 80 GB of other space; a scan that found 520 GB
    // gives -20 here, clamped to 0.
    composition.otherBytes = std::max<std::int64_t>(0, saturatingSum(volume->used, -scannedBytes));
    composition.total = saturatingSum(composition.total, composition.otherBytes);
    composition.barTotal = volume->total;
    return composition;
}

Composition Composition::of(const AppState& state) {
    const auto scan = state.scan();
    // Without a scan or its root, the scanned bytes count as 0.
    const std::int64_t scanned = scan && scan->root ? scan->root->size() : 0;
    return of(state.overviewComposition(), state.volume(), state.scannedTarget(), scanned);
}

std::int64_t Composition::bytesOf(StorageBucket bucket) const {
    // Linear search through the entries; the first entry with a matching bucket wins.
    const auto found = std::find_if(entries.begin(), entries.end(),
                                    [bucket](const auto& entry) { return entry.first == bucket; });
    return found == entries.end() ? 0 : found->second;
}

} // namespace dorvale
