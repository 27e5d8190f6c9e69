/*
 * Turns a choice of page edges into margins of the theme's page space, and wraps a widget in a
 * plain container whose vertical layout keeps those margins.
 */
#include "widgets/PageMargins.hpp"

#include "style/Theme.hpp"

#include <QVBoxLayout>
#include <QWidget>

namespace dorvale {

QMargins pageMargins(PageEdges edges) {
    const int margin = Theme::Space::page;
    // Top alone drops the sides: it gives (0, page, 0, 0), while Sides gives (page, 0, page, 0).
    const int side = edges == PageEdges::Top ? 0 : margin;
    const bool top =
        edges == PageEdges::SidesAndTop || edges == PageEdges::All || edges == PageEdges::Top;
    const bool bottom = edges == PageEdges::SidesAndBottom || edges == PageEdges::All;
    return {side, top ? margin : 0, side, bottom ? margin : 0};
}

QWidget* withPageMargins(QWidget* widget, PageEdges edges) {
    auto* container = new QWidget;
    auto* layout = new QVBoxLayout(container);
    layout->setContentsMargins(pageMargins(edges));
    layout->addWidget(widget);
    return container;
}

} // namespace dorvale
