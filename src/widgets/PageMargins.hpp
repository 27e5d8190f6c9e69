#pragma once

#include <QMargins>

class QWidget;

namespace dorvale {

/// Which edges of the page a part keeps the page margin from.
enum class PageEdges {
    /// The left and right edges.
    Sides,
    /// The left, right and top edges: the page's header.
    SidesAndTop,
    /// The left, right and bottom edges: the page's last part.
    SidesAndBottom,
    /// Every edge: a page of one part.
    All,
    /// The top edge alone: a page whose parts keep their own sides.
    Top,
};

/// The page margin on `edges`, none on the others.
[[nodiscard]] QMargins pageMargins(PageEdges edges = PageEdges::Sides);

/// `widget` in a container that keeps the page margin from `edges`.
[[nodiscard]] QWidget* withPageMargins(QWidget* widget, PageEdges edges = PageEdges::Sides);

} // namespace dorvale
