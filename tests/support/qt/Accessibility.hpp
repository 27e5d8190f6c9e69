#pragma once

#include <QString>

class QAccessibleInterface;
class QImage;
class QColor;
class QRect;
class QWidget;

namespace dorvale::test {

/// What assistive technology finds below `widget` under the name `name`: the first such
/// interface, depth first (an item view's rows and cells included); null when there is none.
[[nodiscard]] QAccessibleInterface* accessibleNamed(QWidget& widget, const QString& name);

/// The best contrast any pixel of `image` within `area` stands in against `backdrop`: where
/// text is drawn there, what its readers get.
[[nodiscard]] double bestContrast(const QImage& image, const QRect& area, const QColor& backdrop);

} // namespace dorvale::test
