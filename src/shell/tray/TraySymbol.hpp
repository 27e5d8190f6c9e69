#pragma once

#include <QColor>
#include <QIcon>
#include <QStringView>

namespace dorvale {

/// A symbol drawn for the tray: a single-colour shape in `color` (the desktop's text colour)
/// inside an outline of the opposite extreme, white around a dark shape and black around a
/// light one, so it stands out on a dark panel and on a light one alike, whichever the
/// desktop's palette is. At every size a tray asks for and at the screen's pixel density.
[[nodiscard]] QIcon traySymbol(QStringView symbol, const QColor& color);

} // namespace dorvale
