#pragma once

#include <QStringList>

#include <functional>

class QModelIndex;
class QTreeView;

namespace dorvale {

/// The actions a row offers, by name; none for a row that offers none.
using RowActionNames = std::function<QStringList(const QModelIndex& row)>;
/// Runs the action `name` of `row`.
using RowActionRunner = std::function<void(const QModelIndex& row, const QString& name)>;

/// Shows `view`, a list of one column, to assistive technology as a list whose rows are its
/// shown rows, in order, each named by its accessible text (else its display text), described
/// by its accessible description, and offering the actions `names` gives it, which `run`
/// runs. A screen reader thus reaches a row's buttons from the row itself, instead of walking
/// through every row's buttons with Tab. Call it before anything asks for the view's
/// accessible interface, which is kept once made (setting its accessible name does, while
/// assistive technology listens).
void offerRowActions(QTreeView& view, RowActionNames names, RowActionRunner run);

} // namespace dorvale
