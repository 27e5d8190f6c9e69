/*
 * Helpers shared by the node lists: one sums a selection's sizes for the selection bar, the other
 * maps Space, Return and Enter to preview and activation.
 */
#include "analysis/nodes/NodeSelection.hpp"

#include "analysis/preview/PreviewBinding.hpp"
#include "widgets/SelectionBar.hpp"

namespace dorvale {

void showSelection(SelectionBar& bar, std::span<const FileNode* const> nodes) {
    std::int64_t size = 0;
    for (const FileNode* node : nodes) {
        // The sizes are summed for the bar: two files of 3 and 5 bytes show a count of 2 and a
        // size of 8.
        size += node->size();
    }
    bar.setSelection(static_cast<std::int64_t>(nodes.size()), size);
}

bool handleSelectionKey(int key, const std::vector<const FileNode*>& selected,
                        PreviewBinding& preview,
                        const std::function<void(const std::vector<const FileNode*>&)>& activate) {
    switch (key) {
    case Qt::Key_Space:
        if (selected.empty()) {
            return false;
        }
        preview.toggle(PreviewItem::of(*selected.front()));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // activate is called even with an empty selection, but the key counts as taken only when
        // something is selected.
        activate(selected);
        return !selected.empty();
    default:
        return false;
    }
}

} // namespace dorvale
