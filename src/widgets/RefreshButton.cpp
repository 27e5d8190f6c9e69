/*
 * Builds a Refresh icon button under a fixed object name, passing its translated title to the
 * constructor and also setting it as the label.
 */
#include "widgets/RefreshButton.hpp"

#include "widgets/IconButton.hpp"

#include <QCoreApplication>

namespace dorvale {

IconButton* makeRefreshButton() {
    const QString title = QCoreApplication::translate("RefreshButton", "Refresh");
    auto* button = new IconButton(QStringLiteral("arrow.clockwise"), title);
    button->setObjectName(QStringLiteral("refreshButton"));
    button->setLabel(title);
    return button;
}

} // namespace dorvale
