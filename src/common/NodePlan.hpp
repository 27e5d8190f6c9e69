#pragma once

#include "app/PlanItem.hpp"
#include "model/FileNode.hpp"

#include <span>
#include <vector>

namespace dorvale {

class AppState;

/// The candidates for moving `nodes` to the Trash, in their order: each with its full path
/// (the node's own bytes), its last path component as name and its size. Nodes deleted
/// meanwhile are left out.
[[nodiscard]] std::vector<PlanCandidate> nodeCandidates(std::span<const FileNode* const> nodes);

/// Opens the confirmation sheet titled "Delete Items" for the `nodeCandidates` of `nodes`,
/// which must be nodes of the state's current scan. The paths of many nodes are made on the worker
/// pool, with the sheet open on its loading row meanwhile.
void requestNodeDeletion(AppState& state, std::span<const FileNode* const> nodes);

} // namespace dorvale
