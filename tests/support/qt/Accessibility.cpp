/*
 * Test helpers over Qt's accessibility tree and over rendered pixels. The name search walks the
 * interfaces `QAccessible` gives for a widget, and the contrast measure compares each pixel with
 * `contrastRatio`.
 */
#include "support/qt/Accessibility.hpp"

#include "support/qt/Palettes.hpp"

#include <QAccessible>
#include <QImage>
#include <QRect>
#include <QWidget>

#include <algorithm>

namespace dorvale::test {

namespace {

QAccessibleInterface* namedBelow(QAccessibleInterface* face, const QString& name, int depth) {
    // The search gives up eight levels below the widget. The widget's own interface is never
    // matched, only what lies under it.
    if (face == nullptr || depth > 8) {
        return nullptr;
    }
    const int children = face->childCount();
    // Each child's name is tested before its own children are searched, so the first match in
    // depth-first order wins.
    for (int i = 0; i < children; ++i) {
        QAccessibleInterface* child = face->child(i);
        if (child == nullptr) {
            continue;
        }
        if (child->text(QAccessible::Name) == name) {
            return child;
        }
        if (QAccessibleInterface* found = namedBelow(child, name, depth + 1)) {
            return found;
        }
    }
    return nullptr;
}

} // namespace

QAccessibleInterface* accessibleNamed(QWidget& widget, const QString& name) {
    return namedBelow(QAccessible::queryAccessibleInterface(&widget), name, 0);
}

double bestContrast(const QImage& image, const QRect& area, const QColor& backdrop) {
    // Starts at 1, the ratio of a colour against itself, which is also the answer when the area
    // misses the image.
    double best = 1;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            best = std::max(best, contrastRatio(image.pixelColor(x, y), backdrop));
        }
    }
    return best;
}

} // namespace dorvale::test
