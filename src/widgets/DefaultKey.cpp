#include "widgets/DefaultKey.hpp"

#include <QAbstractButton>
#include <QPointer>
#include <QShortcut>

namespace dorvale {

void setDefaultKey(QWidget& page, QAbstractButton& button) {
    auto* shortcut = new QShortcut(&page);
    shortcut->setObjectName(QStringLiteral("defaultKey"));
    shortcut->setKeys({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // The window's context: a shortcut of a hidden page takes no keys, and the sidebar that
    // just showed the page keeps the focus but has no use for Return.
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, &button,
                     [target = QPointer<QAbstractButton>(&button)] {
                         if (target->isEnabled() && target->isVisible()) {
                             target->click();
                         }
                     });
}

} // namespace dorvale
