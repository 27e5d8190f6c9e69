#pragma once

#include <QString>

#include <string>

class QAction;
class QMenu;

namespace dorvale {

class IconButton;
class Workspace;

/// "Show in Finder", as this desktop's wording says it: the title of every entry that shows an
/// item in the file manager.
[[nodiscard]] QString revealTitle();

/// Adds the entry showing `path` in the file manager to `menu`, named `revealAction`.
QAction* addRevealAction(QMenu& menu, Workspace& workspace, std::string path);

/// A borderless button named `revealButton`, drawn with `symbol`, that shows `path` in the
/// file manager.
[[nodiscard]] IconButton*
makeRevealButton(Workspace& workspace, std::string path,
                 const QString& symbol = QStringLiteral("magnifyingglass"));

} // namespace dorvale
