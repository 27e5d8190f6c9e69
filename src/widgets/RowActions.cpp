/*
 * Exposes a QTreeView to assistive technology as a list of its shown rows, each offering named
 * actions. offerRowActions installs an accessibility factory once per process and parents a
 * Handlers object to the view. When Qt asks for the view's interface, the factory finds that child
 * by name and builds a List around it. The List walks the shown rows on each query and hands out
 * Row interfaces registered with QAccessible, cached by position. A Row answers name, state and
 * geometry from a persistent index and routes actions to the stored callbacks.
 */
#include "widgets/RowActions.hpp"

#include "widgets/SectionedListModel.hpp"

#include <QAccessibleWidget>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTreeView>

#include <algorithm>
#include <vector>

namespace dorvale {

namespace {

// The object name under which the factory finds a view's handlers; the constructor and the lookup
// must use this same string.
constexpr auto handlersName = "rowActions";

// The view's handlers, kept as its child so that the factory finds them.
class Handlers final : public QObject {
public:
    // Parented to the view, so the handlers die with it and the QPointers held by each Row and
    // List become null.
    Handlers(QTreeView& view, RowActionNames names, RowActionRunner run)
        : QObject(&view)
        , names(std::move(names))
        , run(std::move(run)) {
        setObjectName(QString::fromLatin1(handlersName));
    }

    RowActionNames names;
    RowActionRunner run;
};

// One shown row as an accessible item with no QObject and no children of its own; the view's
// interface is its parent.
class Row final : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    Row(QTreeView& view, const QModelIndex& index, Handlers& handlers)
        : m_view(&view)
        , m_index(index)
        , m_handlers(&handlers) {}

    // A row is valid only while the view, the handlers and the model row all survive; a persistent
    // index turns invalid when its row is removed or the model resets.
    bool isValid() const override { return m_view && m_handlers && m_index.isValid(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(m_view.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        switch (t) {
        case QAccessible::Name: {
            const QString text = m_index.data(Qt::AccessibleTextRole).toString();
            return text.isEmpty() ? m_index.data().toString() : text;
        }
        case QAccessible::Description:
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return {};
        }
        const QRect area = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(area.topLeft()), area.size());
    }
    QAccessible::Role role() const override {
        return SectionedListModel::isHeader(m_index) ? QAccessible::Heading : QAccessible::ListItem;
    }
    QAccessible::State state() const override {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        // Rows that the model marks unselectable are reported neither selectable nor focusable;
        // SectionedListModel's default header flags are such a case.
        const bool selectable = (m_index.flags() & Qt::ItemIsSelectable) != 0;
        state.selectable = selectable;
        state.focusable = selectable;
        state.selected = m_view->selectionModel()->isSelected(m_index);
        state.focused = m_view->hasFocus() && m_view->currentIndex() == m_index;
        state.invisible = m_view->visualRect(m_index).isEmpty();
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override {
        return isValid() ? m_handlers->names(m_index) : QStringList();
    }
    void doAction(const QString& name) override {
        // The name is checked against the row's names at this moment, so a request for an action
        // the row no longer offers does nothing.
        if (isValid() && actionNames().contains(name)) {
            m_handlers->run(m_index, name);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

    [[nodiscard]] QModelIndex index() const { return m_index; }

private:
    QPointer<QTreeView> m_view;
    QPersistentModelIndex m_index;
    QPointer<Handlers> m_handlers;
};

// The list: its children are the shown rows, top to bottom, as the view counts them when it
// tells of a new current row.
class List final : public QAccessibleWidget {
public:
    List(QTreeView& view, Handlers& handlers)
        : QAccessibleWidget(&view, QAccessible::List)
        , m_handlers(&handlers) {}

    // Unregisters the row interfaces this list created; forget passes over ids whose interface is
    // already gone.
    ~List() override {
        for (const QAccessible::Id id : m_rows) {
            forget(id);
        }
    }

    // Counted by walking the view each time, so the count follows expansion and model changes
    // without listening for any signal.
    int childCount() const override { return static_cast<int>(rows().size()); }

    // Each place keeps its row's interface while the same row is shown there.
    QAccessibleInterface* child(int at) const override {
        const std::vector<QModelIndex> shown = rows();
        if (at < 0 || at >= static_cast<int>(shown.size()) || !m_handlers) {
            return nullptr;
        }
        const auto place = static_cast<std::size_t>(at);
        // The cache grows to the longest list seen and never shrinks; an id of zero marks a place
        // with no interface yet.
        m_rows.resize(std::max(m_rows.size(), shown.size()), 0);
        // The cached interface is reused only if it still exists, is valid and shows the same
        // index. For example, after a row is inserted above place 2, place 2 holds a different
        // index, so its old Row is deleted and a new one is registered.
        if (auto* row = dynamic_cast<Row*>(QAccessible::accessibleInterface(m_rows[place]));
            row != nullptr && row->isValid() && row->index() == shown[place]) {
            return row;
        }
        forget(m_rows[place]);
        auto* row = new Row(*view(), shown[place], *m_handlers);
        m_rows[place] = QAccessible::registerAccessibleInterface(row);
        return row;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* row = dynamic_cast<const Row*>(child);
        if (row == nullptr || !row->isValid()) {
            return -1;
        }
        const std::vector<QModelIndex> shown = rows();
        const auto found = std::find(shown.begin(), shown.end(), row->index());
        return found == shown.end() ? -1 : static_cast<int>(found - shown.begin());
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        // Screen coordinates are mapped into the viewport before hit-testing, and only a row that
        // is also in the shown list yields a child.
        const QModelIndex index = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
        const std::vector<QModelIndex> shown = rows();
        const auto found = std::find(shown.begin(), shown.end(), index);
        return found == shown.end() ? nullptr : child(static_cast<int>(found - shown.begin()));
    }

private:
    [[nodiscard]] QTreeView* view() const { return static_cast<QTreeView*>(widget()); }

    [[nodiscard]] std::vector<QModelIndex> rows() const {
        std::vector<QModelIndex> shown;
        const QAbstractItemModel* model = view()->model();
        if (model == nullptr) {
            return shown;
        }
        // indexBelow descends into expanded children and passes over collapsed ones; the walk
        // stops when it returns an invalid index past the last row.
        for (QModelIndex index = model->index(0, 0); index.isValid();
             index = view()->indexBelow(index)) {
            shown.push_back(index);
        }
        return shown;
    }

    static void forget(QAccessible::Id id) {
        if (id != 0 && QAccessible::accessibleInterface(id) != nullptr) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    QPointer<Handlers> m_handlers;
    // Mutable because child() is const yet must fill the cache.
    mutable std::vector<QAccessible::Id> m_rows;
};

// Qt calls this when an object needs an interface; returning null for anything but a QTreeView
// with handlers leaves that object to Qt's other factories.
QAccessibleInterface* listWithActions(const QString&, QObject* object) {
    auto* view = qobject_cast<QTreeView*>(object);
    QObject* handlers = view != nullptr
                            ? view->findChild<QObject*>(QString::fromLatin1(handlersName),
                                                        Qt::FindDirectChildrenOnly)
                            : nullptr;
    return handlers != nullptr ? new List(*view, *static_cast<Handlers*>(handlers)) : nullptr;
}

} // namespace

void offerRowActions(QTreeView& view, RowActionNames names, RowActionRunner run) {
    // A function-local static, so the factory is installed on the first call only, whichever view
    // makes it.
    [[maybe_unused]] static const bool installed = [] {
        QAccessible::installFactory(&listWithActions);
        return true;
    }();
    new Handlers(view, std::move(names), std::move(run));
}

} // namespace dorvale
