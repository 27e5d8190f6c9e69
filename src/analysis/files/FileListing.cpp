/*
 * Builds the file lists that screens show. One `FilterPass` is made per call, and each live node
 * it matches is kept in input order while its size is added to the total. `byKind` sorts every
 * file node into a list by its kind.
 */
#include "analysis/files/FileListing.hpp"

#include "model/FilterPass.hpp"

namespace dorvale {

FileListing FileListing::of(const ScanResult& scan, const FileFilter& filter, Timestamp now,
                            std::string_view dataVolume) {
    return of(scan.files, filter, now, dataVolume);
}

FileListing FileListing::of(std::span<const FileNode* const> files, const FileFilter& filter,
                            Timestamp now, std::string_view dataVolume) {
    FileListing listing;
    FilterPass pass(filter, now, dataVolume);
    for (const FileNode* node : files) {
        // Deleted nodes are skipped before the filter ever sees them.
        if (!node->deleted() && pass.matches(*node)) {
            listing.nodes.push_back(node);
            listing.size += node->size();
        }
    }
    return listing;
}

FileListing::KindLists FileListing::byKind(const ScanResult& scan) {
    KindLists lists;
    for (const FileNode* node : scan.files) {
        // The kind's numeric value is the index into an array sized by `allFileKinds`.
        lists[static_cast<std::size_t>(node->kind())].push_back(node);
    }
    return lists;
}

} // namespace dorvale
