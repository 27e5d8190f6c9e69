#include "common/NodePlan.hpp"

#include "app/AppState.hpp"
#include "platform/Paths.hpp"

#include <QCoreApplication>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace dorvale {

namespace {

// A live node to propose, with its size: sizes and deleted marks change on the GUI thread,
// so they are read there.
struct Proposal {
    const FileNode* node;
    std::int64_t size;
};

std::vector<Proposal> liveProposals(std::span<const FileNode* const> nodes) {
    std::vector<Proposal> proposals;
    proposals.reserve(nodes.size());
    for (const FileNode* node : nodes) {
        if (!node->deleted()) {
            proposals.push_back({node, node->size()});
        }
    }
    return proposals;
}

// Reads only the nodes' names and folders, which never change once the scan is published,
// so a worker may make them while it holds the scan.
std::vector<PlanCandidate> candidatesOf(const std::vector<Proposal>& proposals) {
    std::vector<PlanCandidate> items;
    items.reserve(proposals.size());
    for (const Proposal& proposal : proposals) {
        PlanCandidate item;
        item.path = proposal.node->path();
        item.name = std::string(lastComponent(item.path));
        item.size = proposal.size;
        item.removal = Removal::Trash;
        items.push_back(std::move(item));
    }
    return items;
}

} // namespace

std::vector<PlanCandidate> nodeCandidates(std::span<const FileNode* const> nodes) {
    return candidatesOf(liveProposals(nodes));
}

void requestNodeDeletion(AppState& state, std::span<const FileNode* const> nodes) {
    std::vector<Proposal> proposals = liveProposals(nodes);
    const QString title = QCoreApplication::translate("NodePlan", "Delete Items");
    if (proposals.size() <= AppState::largePlan) {
        state.planDeletion(title, candidatesOf(proposals));
        return;
    }
    state.planDeletion(title, [scan = state.scan(), proposals = std::move(proposals)] {
        return candidatesOf(proposals);
    });
}

} // namespace dorvale
