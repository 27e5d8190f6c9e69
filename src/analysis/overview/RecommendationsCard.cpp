/*
 * Shows the state's recommendations as tinted rows. rebuildRows runs on every junk change: it
 * first shows rows built with the developer artefacts found last, then asks for fresh ones and
 * shows those only if they change the list. showRows swaps in a new shared list and rows built
 * from it. showLoading then shows the spinner while junk loads, and the empty message only when
 * the list is empty and nothing is loading.
 */
#include "analysis/overview/RecommendationsCard.hpp"

#include "analysis/overview/CardRows.hpp"
#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "widgets/ActivitySpinner.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/RowButton.hpp"
#include "widgets/SymbolIcon.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QHBoxLayout>
#include <QShowEvent>
#include <QVBoxLayout>

namespace dorvale {

namespace {

constexpr int symbolSize = 20;
constexpr int symbolColumn = 26;
constexpr qreal rowRadius = 10;
constexpr qreal rowFillOpacity = 0.08;
constexpr QMargins rowPadding{Theme::Space::medium, Theme::Space::medium, Theme::Space::medium,
                              Theme::Space::medium};

} // namespace

RecommendationsCard::RecommendationsCard(AppState& state, QWidget* parent)
    : Card(Theme::Space::large, parent)
    , m_state(state)
    , m_spinner(new ActivitySpinner)
    , m_empty(new WrappingLabel(tr("Nothing urgent. Nice work!")))
    , m_list(new QVBoxLayout) {
    setObjectName(QStringLiteral("recommendations"));
    m_spinner->setObjectName(QStringLiteral("junkSpinner"));
    m_spinner->setAccessibleName(tr("Looking for junk"));
    m_empty->setObjectName(QStringLiteral("nothingUrgent"));
    m_empty->setTone(Tone::Secondary);
    auto* header = new QHBoxLayout;
    header->addWidget(rowText(tr("Recommendations"), TextStyle::Headline), 1);
    header->addWidget(m_spinner);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(Theme::Space::medium);
    contentLayout()->setSpacing(Theme::Space::medium);
    contentLayout()->addLayout(header);
    contentLayout()->addWidget(m_empty);
    contentLayout()->addLayout(m_list);
    contentLayout()->addStretch();
    // showLoading dereferences m_recommendations, which showRows sets; building the rows before
    // connecting junkLoadingChanged keeps that order.
    rebuildRows();
    connect(&m_state, &AppState::junkChanged, this, &RecommendationsCard::rebuildRows);
    connect(&m_state, &AppState::junkLoadingChanged, this, &RecommendationsCard::showLoading);
}

// Only the card's own showing counts, not the window coming back from being minimised.
void RecommendationsCard::showEvent(QShowEvent* event) {
    Card::showEvent(event);
    if (!event->spontaneous()) {
        m_state.ensureJunk();
    }
}

// The developer artefacts behind one card are confirmed on the disk by a worker, so the cards
// show at once with those found last, then again with those of now when that changes them;
// only the latest search counts.
void RecommendationsCard::rebuildRows() {
    showRows(m_state.buildRecommendations(m_developerItems));
    // Each call numbers its search. With calls 1 and 2 in flight, the reply to 1 finds m_searches
    // at 2 and is dropped.
    m_state.findDeveloperArtefacts(this, [this, search = ++m_searches](std::vector<DevItem> items) {
        if (search != m_searches) {
            return;
        }
        // Kept so the next rebuild starts from these items.
        m_developerItems = std::move(items);
        std::vector<Recommendation> recommendations =
            m_state.buildRecommendations(m_developerItems);
        // An unchanged list keeps the rows already shown rather than rebuilding them.
        if (recommendations != *m_recommendations) {
            showRows(std::move(recommendations));
        }
    });
}

void RecommendationsCard::showRows(std::vector<Recommendation> recommendations) {
    // Old rows are hidden now and deleted later from the event loop.
    for (RowButton* row : m_rows) {
        row->hide();
        row->deleteLater();
    }
    m_rows.clear();
    // A new shared list is made each time, so rows built earlier keep the list they captured.
    m_recommendations =
        std::make_shared<const std::vector<Recommendation>>(std::move(recommendations));
    for (std::size_t index = 0; index < m_recommendations->size(); ++index) {
        RowButton* row = makeRow(index);
        m_rows.push_back(row);
        m_list->addWidget(row);
    }
    showLoading();
    // Emitted after every replacement, including one with an empty list.
    emit rowsShown();
}

RowButton* RecommendationsCard::makeRow(std::size_t index) {
    const Recommendation& recommendation = (*m_recommendations)[index];
    const QString title = QString::fromStdString(recommendation.title);
    const QString detail = QString::fromStdString(recommendation.detail);
    const QString size = byteText(recommendation.size);
    const QColor tint = toQColor(recommendation.tint);
    auto* row = new RowButton(rowPadding, Theme::Space::medium, rowRadius);
    row->setObjectName(QStringLiteral("recommendation"));
    // The recommendation's id stays readable on the row through this property.
    row->setProperty("recommendation", QString::fromStdString(recommendation.id));
    row->setFill(Theme::withOpacity(tint, rowFillOpacity));
    row->setAccessibleName(tr("%1, %2").arg(title, size));
    row->setAccessibleDescription(detail);

    auto* text = new WrappingLabel(detail);
    text->setObjectName(QStringLiteral("detail"));
    text->setTextStyle(TextStyle::Caption);
    text->setTone(Tone::Secondary);
    QHBoxLayout* layout = row->contentLayout();
    // Top alignment keeps the symbol and the size level with the title when the detail wraps over
    // several lines.
    layout->addWidget(
        rowSymbol(QString::fromStdString(recommendation.symbol), symbolSize, symbolColumn, tint), 0,
        Qt::AlignTop);
    layout->addWidget(stackedLines(rowText(title, TextStyle::Callout, FontWeight::Semibold), text,
                                   Theme::Space::hairline),
                      1);
    layout->addWidget(rowFigure(size, TextStyle::Callout, FontWeight::Semibold), 0, Qt::AlignTop);
    connect(row, &RowButton::clicked, this,
            [this, list = m_recommendations, index] { m_state.perform((*list)[index].action); });
    return row;
}

void RecommendationsCard::showLoading() {
    const bool loading = m_state.junkLoading();
    m_spinner->setVisible(loading);
    // The empty message waits for loading to end, so it never shows beside the spinner.
    m_empty->setVisible(m_recommendations->empty() && !loading);
}

} // namespace dorvale
