/*
 * Snapshots a node's figures into a `PreviewItem` and holds the one item a page previews, emitting
 * `changed` on every `set`, even when the value is the same.
 */
#include "analysis/preview/PreviewBinding.hpp"

#include "app/Utf8Text.hpp"
#include "model/FileKind.hpp"

namespace dorvale {

PreviewItem PreviewItem::of(const FileNode& node) {
    return {node.path(), node.isDirectory(), node.size(), node.fileCount(),
            utf8Text(title(node.kind()))};
}

void PreviewBinding::set(std::optional<PreviewItem> item) {
    m_item = std::move(item);
    emit changed();
}

// Any shown item is cleared, whichever item is passed.
void PreviewBinding::toggle(const PreviewItem& item) {
    set(m_item ? std::nullopt : std::optional<PreviewItem>(item));
}

} // namespace dorvale
