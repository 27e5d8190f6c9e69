/*
 * Builds the review page from the state's junk findings and smart selection, and keeps it in step
 * with both. showJunk rebuilds the cards and the nothing-found line, then calls showSelection.
 * showSelection recomputes the selected bytes, the acknowledgement box and the clean button's text
 * and enabled state. The acknowledgement is kept as the set of rule ids it was given for, and any
 * difference from the rules chosen now clears it. clean passes whether that stored set still
 * matches the current rules exactly.
 */
#include "cleanup/smartclean/ReviewStage.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "cleanup/junk/JunkGroups.hpp"
#include "cleanup/smartclean/GroupCard.hpp"
#include "widgets/AcknowledgeBox.hpp"
#include "widgets/AdaptiveGrid.hpp"
#include "widgets/Centred.hpp"
#include "widgets/DefaultKey.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/FittedScrollArea.hpp"
#include "widgets/GradientLabel.hpp"
#include "widgets/PrimaryButton.hpp"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvale {

namespace {

constexpr int spacing = 22;
constexpr int headerSpacing = 4;
constexpr int cardColumnWidth = 300;
constexpr int cardSpacing = 14;
constexpr int gridPadding = 4;
constexpr int bodyWidth = 900;
constexpr int bodyHeight = 360;
constexpr int buttonSpacing = 14;
constexpr int acknowledgementWidth = 560;

// One line, so the page's height never depends on its width and the cards' area is what
// gives way on a low window.
ElidedLabel* centredLine(const QString& text) {
    auto* label = new ElidedLabel(text);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    label->setTone(Tone::Secondary);
    return label;
}

// The chosen rules that found something and are not safe: their items go only once the
// user acknowledges them.
std::set<std::string> chosenReviewRules(const AppState& state) {
    std::set<std::string> rules;
    for (const JunkFinding& finding : state.junk()) {
        // A finding needs acknowledgement only if all three hold: its rule is not Safe, it has
        // items, and its id is in the smart selection. A chosen but empty unsafe finding adds
        // nothing.
        if (finding.rule.risk != Risk::Safe && !finding.items.empty() &&
            state.smartSelection().contains(finding.id())) {
            rules.insert(finding.id());
        }
    }
    return rules;
}

// Adds up the items of the findings whose ids are in `rules`. For example, rules holding 3 and 5
// items give 8, summed in 64 bits.
std::int64_t reviewItemCount(const AppState& state, const std::set<std::string>& rules) {
    std::int64_t count = 0;
    for (const JunkFinding& finding : state.junk()) {
        if (rules.contains(finding.id())) {
            count += static_cast<std::int64_t>(finding.items.size());
        }
    }
    return count;
}

} // namespace

ReviewStage::ReviewStage(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state) {
    setObjectName(QStringLiteral("reviewStage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    layout->addWidget(makeHeader());
    layout->addWidget(makeBody());
    m_acknowledgement = new AcknowledgeBox;
    m_acknowledgement->setObjectName(QStringLiteral("reviewAcknowledgement"));
    layout->addWidget(centredAtMost(m_acknowledgement, acknowledgementWidth));
    layout->addWidget(makeButtons(), 0, Qt::AlignHCenter);
    connect(m_acknowledgement, &AcknowledgeBox::toggled, this, [this](bool checked) {
        // Checking records the unsafe rules chosen at that moment, and unchecking empties the
        // record. showSelection then compares the record with the current rules.
        m_acknowledged = checked ? chosenReviewRules(m_state) : std::set<std::string>{};
        showSelection();
    });
    // Fills the page once from the current junk and selection before the signals are connected.
    showJunk();
    connect(&m_state, &AppState::junkChanged, this, &ReviewStage::showJunk);
    connect(&m_state, &AppState::smartSelectionChanged, this, &ReviewStage::showSelection);
}

QWidget* ReviewStage::makeHeader() {
    m_selected = new GradientLabel;
    m_selected->setObjectName(QStringLiteral("selectedBytes"));
    Typography::apply(*m_selected, TextStyle::DisplayLarge, FontWeight::Bold, Digits::Tabular);
    auto* caption = centredLine(tr("ready to clean"));
    caption->setTextStyle(TextStyle::Title3);

    auto* header = new QWidget;
    auto* layout = new QVBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(headerSpacing);
    layout->addWidget(m_selected);
    layout->addWidget(caption);
    return header;
}

QWidget* ReviewStage::makeBody() {
    m_nothingFound = centredLine(tr("Your Mac is clean. No junk found."));
    m_nothingFound->setObjectName(QStringLiteral("nothingFound"));

    m_cards = new AdaptiveGrid(cardColumnWidth, cardSpacing);
    m_cards->setObjectName(QStringLiteral("groupCards"));
    m_cards->setContentsMargins(gridPadding, gridPadding, gridPadding, gridPadding);
    m_scroll = new FittedScrollArea(m_cards);
    m_scroll->setObjectName(QStringLiteral("groupScroll"));
    // The cards' area is capped at 360 pixels tall and scrolls beyond that, so a low window
    // squeezes the cards rather than the header or buttons.
    m_scroll->setMaximumHeight(bodyHeight);

    auto* body = new QWidget;
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_nothingFound);
    layout->addWidget(centredAtMost(m_scroll, bodyWidth));
    return body;
}

QWidget* ReviewStage::makeButtons() {
    auto* startOver = new QPushButton(tr("Start Over"));
    startOver->setObjectName(QStringLiteral("startOverButton"));
    connect(startOver, &QPushButton::clicked, this, [this] { m_state.returnToSmartStart(); });
    auto* details = new QPushButton(tr("See Details"));
    details->setObjectName(QStringLiteral("seeDetailsButton"));
    connect(details, &QPushButton::clicked, this, [this] { m_state.setSection(AppSection::Junk); });
    m_clean = new PrimaryButton({}, ButtonSize::Large);
    m_clean->setObjectName(QStringLiteral("cleanButton"));
    m_clean->setSymbol(QStringLiteral("sparkles"));
    connect(m_clean, &QPushButton::clicked, this, &ReviewStage::clean);
    setDefaultKey(*this, *m_clean);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(buttonSpacing);
    layout->addWidget(startOver);
    layout->addWidget(details);
    layout->addWidget(m_clean);
    return row;
}

void ReviewStage::showJunk() {
    const std::vector<JunkFinding>& junk = m_state.junk();
    const bool found = holdsJunk(junk);
    m_nothingFound->setVisible(!found);
    // The scroll area's centred row goes with it.
    m_scroll->parentWidget()->setVisible(found);
    // The cards are thrown away and rebuilt on every junk change, one card per entry that
    // groupedJunk returns.
    m_cards->clear();
    for (const JunkGroupFindings& group : groupedJunk(junk)) {
        m_cards->addCell(new GroupCard(m_state, group.group, group.findings));
    }
    // The unsafe rules depend on the junk as well as the selection, so the acknowledgement, header
    // and button are refreshed after the cards.
    showSelection();
}

void ReviewStage::showSelection() {
    const std::int64_t selected = m_state.smartSelectionSize();
    const std::set<std::string> review = chosenReviewRules(m_state);
    // If the chosen unsafe rules differ from the acknowledged ones, the acknowledgement is
    // withdrawn. This covers both an unsafe rule being ticked and one being unticked, so it is
    // never carried over to a different set.
    if (review != m_acknowledged) {
        m_acknowledged.clear();
    }
    // An empty review set never counts as acknowledged, so a box hidden with no unsafe rules is
    // left unchecked.
    const bool acknowledged = !review.empty() && review == m_acknowledged;
    // Its centred row goes with it.
    m_acknowledgement->parentWidget()->setVisible(!review.empty());
    m_acknowledgement->setCheckedQuietly(acknowledged);
    m_acknowledgement->setReviewCount(reviewItemCount(m_state, review));
    m_selected->setText(byteText(selected));
    m_clean->setText(tr("Clean %1").arg(byteText(selected)));
    // Enabled only when there are bytes to free and any chosen unsafe rules are acknowledged. For
    // example, 2 GB selected with one unacknowledged unsafe rule leaves the button disabled.
    m_clean->setEnabled(selected > 0 && (review.empty() || acknowledged));
}

void ReviewStage::clean() {
    // Compares the record with the rules at the moment of cleaning, so true is passed only when
    // the acknowledgement covers exactly what is chosen now.
    m_state.cleanJunk(!m_acknowledged.empty() && m_acknowledged == chosenReviewRules(m_state));
}

} // namespace dorvale
