#include "shell/sheets/DeletionConfirmationSheet.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/CountText.hpp"
#include "shell/sheets/DeletionPlanDelegate.hpp"
#include "shell/sheets/DeletionPlanModel.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/AcknowledgeBox.hpp"
#include "widgets/DestructiveButton.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/FitMinimumSize.hpp"
#include "widgets/PageMargins.hpp"
#include "widgets/SymbolIcon.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <utility>

namespace dorvale {

namespace {

constexpr int headerSymbolSize = 34;
constexpr int minimumListHeight = 260;
constexpr QSize preferredSize(640, 560);
// Narrow enough for a small screen, wide enough for the notices to wrap onto a few lines.
constexpr int leastWidth = 520;

// The plan's list. The acknowledgement changes the review rows' look, never their height, so
// a change of their opacity alone repaints what is shown: the tree view would otherwise
// measure and place each changed row, which in a long plan are hundreds of thousands.
// Assistive technology reads no opacity, so it misses nothing.
class PlanList final : public QTreeView {
protected:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QList<int>& roles) override {
        if (roles == QList<int>{DeletionPlanModel::OpacityRole}) {
            viewport()->update();
            return;
        }
        QTreeView::dataChanged(topLeft, bottomRight, roles);
    }
};

QHBoxLayout* row(QWidget* owner, int spacing) {
    auto* layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

} // namespace

DeletionConfirmationSheet::DeletionConfirmationSheet(AppState& state, DeletionPlan plan,
                                                     QWidget* parent)
    : QDialog(parent)
    , m_state(state)
    , m_model(new DeletionPlanModel(state.services().locations, this)) {
    setObjectName(QStringLiteral("deletionSheet"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(pageMargins(PageEdges::All));
    layout->setSpacing(Theme::Space::large);
    layout->addWidget(makeHeader());
    layout->addWidget(makeList(), 1);
    layout->addWidget(makeAcknowledgement());
    layout->addWidget(makeProtectedNotice());
    layout->addWidget(makeFooter());
    resize(preferredSize);

    showPlan(std::move(plan));
    connect(&m_state, &AppState::planChanged, this, &DeletionConfirmationSheet::followPlan);
    connect(&m_state, &AppState::permanentDeleteChanged, this,
            &DeletionConfirmationSheet::showRemovalMode);
}

const DeletionPlan& DeletionConfirmationSheet::plan() const {
    return m_model->plan();
}

void DeletionConfirmationSheet::reject() {
    QDialog::reject();
    const std::optional<DeletionPlan>& current = m_state.plan();
    if (current && current->id == plan().id) {
        m_state.dismissPlan();
    }
}

// Texts measure their lines only once the sheet is polished for showing.
void DeletionConfirmationSheet::showEvent(QShowEvent* event) {
    fitMinimumSize(*this, leastWidth);
    QDialog::showEvent(event);
}

QWidget* DeletionConfirmationSheet::makeHeader() {
    auto* header = new QWidget;
    QHBoxLayout* layout = row(header, Theme::Space::medium);
    auto* symbol = new SymbolIcon(QStringLiteral("trash.circle.fill"), headerSymbolSize);
    symbol->setGradient(Theme::danger());
    layout->addWidget(symbol, 0, Qt::AlignVCenter);
    auto* texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(Theme::Space::hairline);
    m_title = new ElidedLabel;
    m_title->setObjectName(QStringLiteral("deletionSheetTitle"));
    m_title->setTextStyle(TextStyle::Title2, FontWeight::Bold);
    m_notice = new WrappingLabel;
    m_notice->setObjectName(QStringLiteral("removalNotice"));
    m_notice->setTone(Tone::Secondary);
    texts->addWidget(m_title);
    texts->addWidget(m_notice);
    layout->addLayout(texts, 1);
    return header;
}

QTreeView* DeletionConfirmationSheet::makeList() {
    m_list = new PlanList;
    m_list->setObjectName(QStringLiteral("planList"));
    m_list->setAccessibleName(tr("Items to delete"));
    m_list->setModel(m_model);
    m_list->setItemDelegate(new DeletionPlanDelegate(m_list));
    m_list->setHeaderHidden(true);
    m_list->setRootIsDecorated(false);
    m_list->setItemsExpandable(false);
    m_list->setIndentation(0);
    m_list->setAlternatingRowColors(true);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Rows of one height keep the view from measuring every row of a long plan.
    m_list->setUniformRowHeights(true);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->header()->setStretchLastSection(true);
    m_list->setMinimumHeight(minimumListHeight);
    return m_list;
}

QWidget* DeletionConfirmationSheet::makeAcknowledgement() {
    m_acknowledgement = new AcknowledgeBox;
    m_acknowledgement->setObjectName(QStringLiteral("reviewAcknowledgement"));
    m_acknowledgement->setWordWrap(true);
    connect(m_acknowledgement, &AcknowledgeBox::toggled, this,
            &DeletionConfirmationSheet::setReviewAccepted);
    return m_acknowledgement;
}

QWidget* DeletionConfirmationSheet::makeProtectedNotice() {
    m_protectedNotice = new QWidget;
    m_protectedNotice->setObjectName(QStringLiteral("protectedNotice"));
    QHBoxLayout* layout = row(m_protectedNotice, Theme::Space::snug);
    m_protectedText = new WrappingLabel;
    m_protectedText->setObjectName(QStringLiteral("protectedNoticeText"));
    m_protectedText->setTextStyle(TextStyle::Callout);
    m_protectedText->setColor(Theme::danger());
    auto* symbol =
        new SymbolIcon(QStringLiteral("lock.fill"), m_protectedText->fontMetrics().height());
    symbol->setColor(Theme::danger());
    layout->addWidget(symbol, 0, Qt::AlignTop);
    layout->addWidget(m_protectedText, 1);
    return m_protectedNotice;
}

QWidget* DeletionConfirmationSheet::makeFooter() {
    auto* footer = new QWidget;
    QHBoxLayout* layout = row(footer, Theme::Space::small);
    m_total = new ElidedLabel;
    m_total->setObjectName(QStringLiteral("totalLabel"));
    m_total->setTextStyle(TextStyle::Headline, Digits::Tabular);
    m_total->setElideMode(Qt::ElideNone);
    m_cancel = new QPushButton(tr("Cancel"));
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    m_cancel->setAutoDefault(false);
    m_delete = new DestructiveButton(QString());
    m_delete->setObjectName(QStringLiteral("deleteButton"));
    m_delete->setDefault(true);
    layout->addWidget(m_total);
    layout->addStretch(1);
    layout->addWidget(m_cancel);
    layout->addWidget(m_delete);
    connect(m_cancel, &QPushButton::clicked, this, &DeletionConfirmationSheet::reject);
    connect(m_delete, &QPushButton::clicked, this, &DeletionConfirmationSheet::confirm);
    return footer;
}

// Everything the plan decides; the acknowledgement starts off for each plan.
void DeletionConfirmationSheet::showPlan(DeletionPlan plan) {
    m_confirmed = false;
    m_model->setPlan(std::move(plan));
    setWindowTitle(this->plan().title);
    m_title->setText(this->plan().title);
    const std::int64_t review = m_model->count(Risk::Review);
    m_acknowledgement->setReviewCount(review);
    m_acknowledgement->setCheckedQuietly(false);
    m_acknowledgement->setVisible(review > 0);
    const std::int64_t protectedCount = m_model->count(Risk::Protected);
    m_protectedText->setText(
        tr("%Ln protected items won’t be touched.", nullptr, pluralCount(protectedCount)));
    m_protectedNotice->setVisible(protectedCount > 0);
    m_acknowledgement->setEnabled(true);
    m_cancel->setEnabled(true);
    showTotal();
    showRemovalMode();
}

// The state moved on: a loaded plan takes the place of its loading state, even while the
// sheet is hidden with its window, which shows it again later; a new plan takes this one's
// place, and none closes the sheet. Otherwise a hidden sheet is on its way out and stays as
// it is.
void DeletionConfirmationSheet::followPlan() {
    const std::optional<DeletionPlan>& current = m_state.plan();
    if (current && current->id == plan().id && current->loading != plan().loading) {
        showPlan(*current);
        return;
    }
    if (!isVisible()) {
        return;
    }
    if (!current) {
        done(m_confirmed ? Accepted : Rejected);
    } else if (current->id != plan().id) {
        showPlan(*current);
    }
}

// Worded as the run will carry the plan out, item by item: the setting, else each item's own
// way; an application its installer removes is said on its row. Undo is promised only for
// what goes to the Trash. A plan still loading says nothing yet, as its items are not known.
void DeletionConfirmationSheet::showRemovalMode() {
    m_model->setPermanentDelete(m_state.permanentDelete());
    const std::int64_t permanent = m_model->count(Removal::Permanent);
    const std::int64_t trashed = m_model->count(Removal::Trash);
    m_notice->setVisible(!plan().loading);
    if (m_model->mixesRemovals()) {
        m_notice->setText(tr("%Ln items will be deleted permanently and can't be recovered.",
                             nullptr, pluralCount(permanent)) +
                          QLatin1Char(' ') +
                          tr("%Ln items will go to the Trash; you can undo that from History.",
                             nullptr, pluralCount(trashed)));
    } else if (permanent > 0) {
        m_notice->setText(tr("These will be deleted permanently. They can't be recovered."));
    } else if (trashed > 0) {
        m_notice->setText(tr("They'll go to the Trash (regenerable caches are deleted "
                             "directly). You can undo this from History."));
    } else {
        m_notice->setText(tr("Its installer removes it. This can't be undone from History."));
    }
    m_delete->setText(permanent > 0 && trashed == 0 ? tr("Delete Permanently") : tr("Delete"));
    if (isVisible()) {
        fitMinimumSize(*this, leastWidth);
    }
}

void DeletionConfirmationSheet::setReviewAccepted(bool accepted) {
    m_model->setReviewAccepted(accepted);
    showTotal();
}

// A plan still loading has no total yet.
void DeletionConfirmationSheet::showTotal() {
    m_total->setText(plan().loading ? QString() : tr("Total: %1").arg(byteText(m_model->total())));
    m_delete->setEnabled(!m_confirmed && m_model->hasDeletableItems());
}

// Asks once: the buttons stay disabled from here on, and the state acts only on its current
// plan, so neither a second click nor a repeated key deletes again.
void DeletionConfirmationSheet::confirm() {
    if (m_confirmed || !m_model->hasDeletableItems()) {
        return;
    }
    m_confirmed = true;
    m_delete->setEnabled(false);
    m_cancel->setEnabled(false);
    m_acknowledgement->setEnabled(false);
    m_state.performDeletion(plan(), m_model->reviewAccepted());
}

} // namespace dorvale
