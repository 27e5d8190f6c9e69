#include "shell/Sidebar.hpp"

#include "app/AppState.hpp"
#include "shell/DiskFooter.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "widgets/SectionedList.hpp"
#include "widgets/SectionedListModel.hpp"

#include <QAbstractItemDelegate>
#include <QIcon>
#include <QItemSelectionModel>
#include <QSignalBlocker>
#include <QStyleOptionViewItem>
#include <QVBoxLayout>

#include <optional>
#include <vector>

namespace dorvale {

namespace {

// The room above History, which has no header of its own.
constexpr int groupGap = Theme::Space::medium;
// Whether a row opens a group without a header, and so has the room above it.
constexpr int opensGroupRole = Qt::UserRole + 3;

// The header that opens a group at `section`.
std::optional<QString> groupHeader(AppSection section) {
    switch (section) {
    case AppSection::SmartClean:
        return Sidebar::tr("Simple");
    case AppSection::Overview:
        return Sidebar::tr("Analyze");
    case AppSection::Apps:
        return Sidebar::tr("Apps");
    case AppSection::Junk:
        return Sidebar::tr("Clean Up");
    default:
        return std::nullopt;
    }
}

QString fromView(std::string_view text) {
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

// Draws a row that opens a group without a header below the room it keeps above it. That room
// is part of the row rather than an empty header, which a screen reader would read out as a
// nameless item of the list.
class RoomAboveDelegate final : public QAbstractItemDelegate {
public:
    RoomAboveDelegate(QAbstractItemDelegate& rows, QObject* parent)
        : QAbstractItemDelegate(parent)
        , m_rows(rows) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        QStyleOptionViewItem below(option);
        below.rect.setTop(option.rect.top() + roomAbove(index));
        m_rows.paint(painter, below, index);
    }

    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const override {
        return m_rows.sizeHint(option, index) + QSize(0, roomAbove(index));
    }

private:
    [[nodiscard]] static int roomAbove(const QModelIndex& index) {
        return index.data(opensGroupRole).toBool() ? groupGap : 0;
    }

    QAbstractItemDelegate& m_rows;
};

} // namespace

// The sections in their groups; History, whose group has no header, is listed with the last
// group that has one and keeps the room of its own group above it. The groups stay open and
// their headers are disabled, so the arrow keys move from row to row over them.
class SidebarModel final : public SectionedListModel {
public:
    explicit SidebarModel(qreal pixelRatio, QObject* parent)
        : SectionedListModel(parent) {
        std::vector<Section> groups;
        for (const AppSection section : allAppSections) {
            const std::optional<QString> header = groupHeader(section);
            if (header || groups.empty()) {
                groups.push_back({header.value_or(QString()), 0});
                m_members.emplace_back();
            }
            ++groups.back().entries;
            const QString symbol = fromView(symbolName(section));
            m_members.back().push_back(
                {section, QIcon(Symbols::pixmap(symbol, SectionedList::iconSize, Theme::accent(),
                                                pixelRatio))});
        }
        setSections(std::move(groups));
    }

    [[nodiscard]] QModelIndex rowOf(AppSection wanted) const {
        for (std::size_t group = 0; group < m_members.size(); ++group) {
            const auto& members = m_members[group];
            for (std::size_t entry = 0; entry < members.size(); ++entry) {
                if (members[entry].section == wanted) {
                    return entryIndex(static_cast<int>(group), static_cast<int>(entry));
                }
            }
        }
        return {};
    }

protected:
    [[nodiscard]] QVariant entryData(int group, int entry, int role) const override {
        const Entry& shown =
            m_members[static_cast<std::size_t>(group)][static_cast<std::size_t>(entry)];
        const AppSection section = shown.section;
        switch (role) {
        case Qt::DisplayRole:
            return title(section);
        case Qt::DecorationRole:
            return shown.icon;
        case Sidebar::symbolRole:
            return fromView(symbolName(section));
        case Sidebar::sectionRole:
            return fromView(rawValue(section));
        case opensGroupRole:
            return section == AppSection::History;
        default:
            return {};
        }
    }

    [[nodiscard]] Qt::ItemFlags headerFlags(int) const override { return Qt::NoItemFlags; }

private:
    struct Entry {
        AppSection section;
        QIcon icon;
    };

    std::vector<std::vector<Entry>> m_members;
};

Sidebar::Sidebar(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_model(new SidebarModel(devicePixelRatioF(), this))
    , m_list(new SectionedList) {
    setObjectName(QStringLiteral("sidebar"));
    m_list->setObjectName(QStringLiteral("sectionList"));
    m_list->setAccessibleName(tr("Sections"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new RoomAboveDelegate(*m_list->itemDelegate(), m_list));
    m_list->expandSections();
    m_list->setItemsExpandable(false);

    auto* footer = new DiskFooter(m_state);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_list, 1);
    auto* footerBox = new QVBoxLayout;
    footerBox->setContentsMargins(Theme::Space::medium, Theme::Space::medium, Theme::Space::medium,
                                  Theme::Space::medium);
    footerBox->addWidget(footer);
    layout->addLayout(footerBox);

    selectCurrentSection();
    connect(m_list->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            &Sidebar::rowPicked);
    connect(&m_state, &AppState::sectionChanged, this, &Sidebar::selectCurrentSection);
}

QModelIndex Sidebar::row(AppSection section) const {
    return m_model->rowOf(section);
}

void Sidebar::selectCurrentSection() {
    QItemSelectionModel* selection = m_list->selectionModel();
    const QSignalBlocker blocker(selection);
    selection->setCurrentIndex(row(m_state.section()), QItemSelectionModel::ClearAndSelect);
    m_list->viewport()->update();
}

void Sidebar::rowPicked() {
    const QModelIndexList picked = m_list->selectionModel()->selectedIndexes();
    const std::optional<AppSection> section =
        picked.size() == 1
            ? appSectionFromRaw(picked.constFirst().data(sectionRole).toString().toStdString())
            : std::nullopt;
    if (!section) {
        // A row was unselected (Ctrl+click): the section stays, and so does its row.
        selectCurrentSection();
        return;
    }
    if (*section != m_state.section()) {
        m_state.setSection(*section);
    }
}

} // namespace dorvale
