#pragma once

#include "model/FileNode.hpp"

#include <span>

namespace dorvale {

class AppState;

/// Opens the confirmation sheet titled "Delete Items" for moving `nodes` to the Trash, in
/// their order: each with its full path (the node's own bytes), its last path component as
/// name and its size. `nodes` must be nodes of the state's current scan; nodes deleted
/// meanwhile are left out. The paths of many nodes are made on the worker pool, with the
/// sheet open on its loading row meanwhile.
void requestNodeDeletion(AppState& state, std::span<const FileNode* const> nodes);

} // namespace dorvale
