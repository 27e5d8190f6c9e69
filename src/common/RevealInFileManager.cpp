/*
 * Builds the menu entry and the borderless button that ask the workspace to show one path in the
 * file manager, both titled by revealTitle so that every such entry reads alike.
 */
#include "common/RevealInFileManager.hpp"

#include "platform/Workspace.hpp"
#include "widgets/IconButton.hpp"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include <utility>

namespace dorvale {

QString revealTitle() {
    return QCoreApplication::translate("RevealInFileManager", "Show in Finder");
}

QAction* addRevealAction(QMenu& menu, Workspace& workspace, std::string path) {
    QAction* reveal = menu.addAction(revealTitle());
    reveal->setObjectName(QStringLiteral("revealAction"));
    // The menu is the connection's context, so the lambda and the path it keeps go with the menu,
    // and the workspace must outlive the menu.
    QObject::connect(reveal, &QAction::triggered, &menu,
                     [&workspace, path = std::move(path)] { workspace.reveal({path}); });
    return reveal;
}

IconButton* makeRevealButton(Workspace& workspace, std::string path, const QString& symbol) {
    auto* reveal = new IconButton(symbol, revealTitle());
    reveal->setObjectName(QStringLiteral("revealButton"));
    reveal->setAutoRaise(true);
    QObject::connect(reveal, &QAbstractButton::clicked, reveal,
                     [&workspace, path = std::move(path)] { workspace.reveal({path}); });
    return reveal;
}

} // namespace dorvale
