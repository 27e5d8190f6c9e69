#pragma once

#include <QAbstractItemModelTester>
#include <QObject>
#include <QVariant>

#include <map>
#include <vector>

class QAbstractItemModel;

namespace dorvale::test {

/// Fails the running test when `model` changes what a cell shows without saying so: every
/// cell whose data for a role differs from what it held at the last look must have been
/// named since by a `dataChanged` that covers its row, column and role (no roles naming
/// them all). A view repaints only what is announced, so such a cell shows stale data.
///
/// It looks at every made cell and role (Qt's roles and the first 512 user roles) when it is
/// made; looks again, and compares, once the event loop comes round after any signal of the
/// model, before the rows move or change in number, when the event loop is about to wait,
/// on `check()` and when it goes. A reset, a new order or new rows announce everything they
/// touch: after them it only looks again. Changes that a reset follows at once are not looked
/// for: the reset announces them.
class DataChangeWatch : public QObject {
    Q_OBJECT

public:
    explicit DataChangeWatch(const QAbstractItemModel& model);
    ~DataChangeWatch() override;
    DataChangeWatch(const DataChangeWatch&) = delete;
    DataChangeWatch& operator=(const DataChangeWatch&) = delete;

    /// Compares now; returns whether every change was announced.
    bool check();

private:
    // A cell as the rows and columns from the root down to it.
    using Place = std::vector<int>;
    using Values = std::vector<std::pair<int, QVariant>>;
    struct Announcement {
        Place parent;
        int top;
        int bottom;
        int left;
        int right;
        QList<int> roles;
    };

    void lookAgain();
    void look();
    void lookBelow(const QModelIndex& parent, Place& place);
    [[nodiscard]] Values valuesOf(const QModelIndex& index) const;
    [[nodiscard]] bool announced(const Place& place, int role) const;
    void noteAnnouncement(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                          const QList<int>& roles);
    void checkSoon();

    // Null once the model is gone.
    const QAbstractItemModel* m_model;
    std::map<Place, Values> m_seen;
    std::vector<Announcement> m_announced;
    bool m_checkPending = false;
};

/// The checks every model of a screen runs under in its tests: Qt's model tester, which
/// stops the program at the first broken rule, and the watch for unannounced changes.
class ModelChecks {
public:
    explicit ModelChecks(const QAbstractItemModel& model);

    bool check() { return m_changes.check(); }

private:
    QAbstractItemModelTester m_tester;
    DataChangeWatch m_changes;
};

} // namespace dorvale::test
