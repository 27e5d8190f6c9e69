#include "widgets/DeleteKey.hpp"

#include <QAbstractItemView>
#include <QAction>

namespace dorvale {

void onDeleteKey(QAbstractItemView& view, std::function<void()> action) {
    auto* remove = new QAction(&view);
    remove->setObjectName(QStringLiteral("deleteKeyAction"));
    remove->setShortcut(QKeySequence::Delete);
    // Only while the list has the focus: Delete in a search field edits the field.
    remove->setShortcutContext(Qt::WidgetShortcut);
    QObject::connect(remove, &QAction::triggered, &view, std::move(action));
    view.addAction(remove);
}

} // namespace dorvale
