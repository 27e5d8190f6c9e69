/*
 * Snapshots every cell's values for a fixed list of roles and records each `dataChanged` range. On
 * each check it compares a fresh snapshot with the old one and fails the test for any differing
 * value that no recorded range covers. Signals about rows or layout cause either a check just
 * before they happen or a fresh snapshot after. A zero-delay timer and the dispatcher's
 * `aboutToBlock` decide when the other comparisons run. `ModelChecks` pairs this watch with Qt's
 * model tester.
 */
#include "support/qt/ModelChecks.hpp"

#include <QAbstractEventDispatcher>
#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QStringList>
#include <QTimer>
#include <QtTest>

#include <algorithm>

namespace dorvale::test {

namespace {

// Qt's own roles, and as many user roles as any model of the program numbers.
constexpr int lastQtRole = 31;
// Together with Qt's roles 0 to 31, this makes 544 roles read for every cell on each look.
constexpr int userRoles = 512;
constexpr int reportedAtMost = 8;

std::vector<int> watchedRoles() {
    std::vector<int> roles;
    for (int role = 0; role <= lastQtRole; ++role) {
        roles.push_back(role);
    }
    for (int role = Qt::UserRole; role < Qt::UserRole + userRoles; ++role) {
        roles.push_back(role);
    }
    return roles;
}

// Whether two values differ as far as they can be compared: an icon cannot, so only its
// coming and going counts.
bool differ(const QVariant& before, const QVariant& after) {
    if (before.metaType() != after.metaType()) {
        // A change of type counts. Values of one type that cannot be compared, such as icons,
        // never count as differing.
        return true;
    }
    return before.metaType().isEqualityComparable() && before != after;
}

QString describe(const QVariant& value) {
    if (!value.isValid()) {
        return QStringLiteral("nothing");
    }
    const QString text = value.toString();
    return text.isEmpty() ? QString::fromLatin1(value.typeName())
                          : QStringLiteral("\"%1\"").arg(text);
}

// Calls `changed(role, before, after)` for each role whose value differs; both lists are in
// the order of their roles.
template <typename Changed>
void forEachChange(const std::vector<std::pair<int, QVariant>>& before,
                   const std::vector<std::pair<int, QVariant>>& after, Changed changed) {
    // Both lists are sorted by role, as `valuesOf` builds them, so one merge pass pairs them. With
    // roles {0, 2} before and {2, 3} after, role 0 is reported gone, role 2 is compared and role 3
    // is reported new.
    auto was = before.begin();
    auto is = after.begin();
    while (was != before.end() || is != after.end()) {
        if (is == after.end() || (was != before.end() && was->first < is->first)) {
            changed(was->first, was->second, QVariant());
            ++was;
        } else if (was == before.end() || is->first < was->first) {
            changed(is->first, QVariant(), is->second);
            ++is;
        } else {
            if (differ(was->second, is->second)) {
                changed(was->first, was->second, is->second);
            }
            ++was;
            ++is;
        }
    }
}

QString placeText(const std::vector<int>& place) {
    QStringList parts;
    // Reads the place two numbers at a time: {0, 1, 2, 0} prints as "(0,1 / 2,0)".
    for (std::size_t i = 0; i + 1 < place.size(); i += 2) {
        parts << QStringLiteral("%1,%2").arg(place[i]).arg(place[i + 1]);
    }
    return QStringLiteral("(%1)").arg(parts.join(QStringLiteral(" / ")));
}

} // namespace

DataChangeWatch::DataChangeWatch(const QAbstractItemModel& model)
    : m_model(&model) {
    // Once the model is destroyed the watch stops looking, and every later check passes.
    connect(&model, &QObject::destroyed, this, [this] { m_model = nullptr; });
    connect(&model, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& topLeft, const QModelIndex& bottomRight,
                   const QList<int>& roles) {
                noteAnnouncement(topLeft, bottomRight, roles);
                // The comparison waits for the next turn of the event loop, so several
                // `dataChanged` signals for one update gather before anything is compared.
                checkSoon();
            });
    // The rows are about to move or change in number: what they show must be announced by now.
    connect(&model, &QAbstractItemModel::layoutAboutToBeChanged, this, [this] { check(); });
    connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, [this] { check(); });
    connect(&model, &QAbstractItemModel::rowsAboutToBeRemoved, this, [this] { check(); });
    connect(&model, &QAbstractItemModel::rowsAboutToBeMoved, this, [this] { check(); });
    connect(&model, &QAbstractItemModel::modelReset, this, &DataChangeWatch::lookAgain);
    connect(&model, &QAbstractItemModel::layoutChanged, this, &DataChangeWatch::lookAgain);
    connect(&model, &QAbstractItemModel::rowsInserted, this, &DataChangeWatch::lookAgain);
    connect(&model, &QAbstractItemModel::rowsRemoved, this, &DataChangeWatch::lookAgain);
    connect(&model, &QAbstractItemModel::rowsMoved, this, &DataChangeWatch::lookAgain);
    if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance()) {
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { check(); });
    }
    // The first snapshot: changes made before the watch existed are never reported.
    look();
}

DataChangeWatch::~DataChangeWatch() {
    // A last comparison, so a change still unannounced when the test ends fails it.
    check();
}

bool DataChangeWatch::check() {
    m_checkPending = false;
    if (m_model == nullptr) {
        return true;
    }
    QStringList unannounced;
    // Only cells present in both snapshots are compared. Cells that appeared or vanished are
    // skipped.
    const std::map<Place, Values> before = std::move(m_seen);
    look();
    for (const auto& [place, now] : m_seen) {
        const auto old = before.find(place);
        if (old == before.end()) {
            continue;
        }
        forEachChange(old->second, now, [&](int role, const QVariant& was, const QVariant& is) {
            if (!announced(place, role)) {
                unannounced << QStringLiteral("cell %1, role %2: %3 became %4")
                                   .arg(placeText(place))
                                   .arg(role)
                                   .arg(describe(was), describe(is));
            }
        });
    }
    // Each comparison uses up the announcements, so later changes need new ones.
    m_announced.clear();
    if (unannounced.isEmpty()) {
        return true;
    }
    const qsizetype all = unannounced.size();
    // With 11 findings, the first 8 are listed and a last line reads "… and 3 more".
    if (all > reportedAtMost) {
        unannounced.resize(reportedAtMost);
        unannounced << QStringLiteral("… and %1 more").arg(all - reportedAtMost);
    }
    // Records a failure on the running test and returns to the caller. The fresh snapshot already
    // stands as the base for the next check.
    QTest::qFail(qPrintable(QStringLiteral("%1 changed data without dataChanged:\n  %2")
                                .arg(QString::fromLatin1(m_model->metaObject()->className()),
                                     unannounced.join(QStringLiteral("\n  ")))),
                 __FILE__, __LINE__);
    return false;
}

// The rows were reset, reordered, added or taken away: that announced what they show.
void DataChangeWatch::lookAgain() {
    look();
    m_announced.clear();
}

void DataChangeWatch::look() {
    m_seen.clear();
    Place place;
    lookBelow({}, place);
}

// `place` is one buffer used as a stack: each cell pushes its row and column, the recursion
// extends it below, and the pair is popped afterwards. Only column 0 is asked for children.
void DataChangeWatch::lookBelow(const QModelIndex& parent, Place& place) {
    const int rows = m_model->rowCount(parent);
    const int columns = m_model->columnCount(parent);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const QModelIndex index = m_model->index(row, column, parent);
            place.push_back(row);
            place.push_back(column);
            m_seen.emplace(place, valuesOf(index));
            if (column == 0 && m_model->rowCount(index) > 0) {
                lookBelow(index, place);
            }
            place.resize(place.size() - 2);
        }
    }
}

DataChangeWatch::Values DataChangeWatch::valuesOf(const QModelIndex& index) const {
    static const std::vector<int> roles = watchedRoles();
    Values values;
    for (const int role : roles) {
        QVariant value = m_model->data(index, role);
        // Invalid values are left out, so a role the model stops answering shows up in the merge
        // as gone rather than being compared.
        if (value.isValid()) {
            values.emplace_back(role, std::move(value));
        }
    }
    return values;
}

bool DataChangeWatch::announced(const Place& place, int role) const {
    // The last two numbers are the cell's own row and column, and the rest must equal the
    // announcement's parent exactly. An empty role list covers every role.
    const Place parent(place.begin(), place.end() - 2);
    const int row = place[place.size() - 2];
    const int column = place.back();
    return std::any_of(m_announced.begin(), m_announced.end(), [&](const Announcement& a) {
        return a.parent == parent && row >= a.top && row <= a.bottom && column >= a.left &&
               column <= a.right && (a.roles.isEmpty() || a.roles.contains(role));
    });
}

void DataChangeWatch::noteAnnouncement(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles) {
    Place parent;
    // Walks up from the top-left index, inserting each ancestor's row and column at the front, so
    // the path reads from the root down like a `Place`. Only the top-left index's parent is
    // recorded.
    for (QModelIndex up = topLeft.parent(); up.isValid(); up = up.parent()) {
        parent.insert(parent.begin(), {up.row(), up.column()});
    }
    m_announced.push_back({std::move(parent), topLeft.row(), bottomRight.row(), topLeft.column(),
                           bottomRight.column(), roles});
}

void DataChangeWatch::checkSoon() {
    // At most one timer is pending at a time. The timer tests the flag again because a check may
    // have run since it was queued. Having the watch as its context drops the timer if the watch
    // goes first.
    if (!m_checkPending) {
        m_checkPending = true;
        QTimer::singleShot(0, this, [this] {
            if (m_checkPending) {
                check();
            }
        });
    }
}

// The tester only reads the model; it asks for it as it would for a model it may change.
ModelChecks::ModelChecks(const QAbstractItemModel& model)
    : m_tester(const_cast<QAbstractItemModel*>(&model),
               QAbstractItemModelTester::FailureReportingMode::Fatal)
    , m_changes(model) {}

} // namespace dorvale::test
