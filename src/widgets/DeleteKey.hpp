#pragma once

#include <functional>

class QAbstractItemView;

namespace dorvale {

/// Runs `action` when Delete is pressed while `view` has the keyboard focus: the list's own
/// delete action, which asks for confirmation as its button does.
void onDeleteKey(QAbstractItemView& view, std::function<void()> action);

} // namespace dorvale
