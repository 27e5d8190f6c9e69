/*
 * Builds the card for one junk group. The header shows the saturating sum of the group's findings,
 * and each rule gets a row with a checkbox, kept in m_boxes by rule id. Ticking a box makes
 * choose() write a whole new selection set to AppState. AppState's smartSelectionChanged then runs
 * showSelection, which sets every box from that shared set with the box's signals blocked. Because
 * the selection lives in AppState, every card connected to it shows the same choices.
 */
#include "cleanup/smartclean/GroupCard.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/RemovalText.hpp"
#include "cleanup/junk/JunkGroups.hpp"
#include "platform/SaturatingSum.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/SymbolIcon.hpp"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace dorvale {

namespace {

constexpr int padding = 16;
constexpr int rowSpacing = 10;
constexpr int titleToBadge = 6;
constexpr int explanationLines = 2;
constexpr int headerSymbolSize = 18;

QString text(const std::string& utf8) {
    return QString::fromStdString(utf8);
}

// No eliding, so a byte figure is never cut short. Tabular digits line figures up across rows.
ElidedLabel* sizeLabel(std::int64_t bytes, TextStyle style, Tone tone) {
    auto* label = new ElidedLabel(byteText(bytes));
    label->setTextStyle(style, Digits::Tabular);
    label->setTone(tone);
    label->setElideMode(Qt::ElideNone);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return label;
}

} // namespace

GroupCard::GroupCard(AppState& state, JunkGroup group,
                     const std::vector<const JunkFinding*>& findings, QWidget* parent)
    : Card(padding, parent)
    , m_state(state)
    , m_group(group) {
    setObjectName(QStringLiteral("groupCard"));
    setAccessibleName(junkGroupTitle(group));
    std::int64_t total = 0;
    for (const JunkFinding* finding : findings) {
        // Saturating, so a very large group total stops at the limit instead of wrapping.
        total = saturatingSum(total, finding->totalSize());
    }
    QVBoxLayout* layout = contentLayout();
    layout->setSpacing(rowSpacing);
    layout->addWidget(makeHeader(total));
    for (const JunkFinding* finding : findings) {
        layout->addWidget(makeRow(*finding));
    }
    showSelection();
    connect(&m_state, &AppState::smartSelectionChanged, this, &GroupCard::showSelection);
}

QCheckBox* GroupCard::checkBox(const std::string& ruleId) const {
    const auto box = m_boxes.find(ruleId);
    // Returns null for a rule id that has no row on this card.
    return box == m_boxes.end() ? nullptr : box->second;
}

QWidget* GroupCard::makeHeader(std::int64_t total) const {
    auto* symbol = new SymbolIcon(junkGroupSymbol(m_group), headerSymbolSize);
    symbol->setAccentGradient(true);
    auto* title = new ElidedLabel(junkGroupTitle(m_group));
    title->setTextStyle(TextStyle::Headline);
    auto* size = sizeLabel(total, TextStyle::Headline, Tone::Primary);
    size->setObjectName(QStringLiteral("groupTotal"));

    auto* header = new QWidget;
    auto* layout = new QHBoxLayout(header);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::small);
    layout->addWidget(symbol);
    layout->addWidget(title, 1);
    layout->addWidget(size);
    return header;
}

QWidget* GroupCard::makeRow(const JunkFinding& finding) {
    const JunkRule& rule = finding.rule;
    auto* box = new QCheckBox(text(rule.title));
    box->setObjectName(QStringLiteral("ruleCheckBox"));
    box->setAccessibleDescription(text(rule.explanation));
    // emplace keeps the existing entry when a rule id repeats, so only the first box for that id
    // is tracked and refreshed by showSelection.
    m_boxes.emplace(rule.id, box);
    connect(box, &QCheckBox::toggled, this,
            [this, id = rule.id](bool chosen) { choose(id, chosen); });

    auto* titleRow = new QHBoxLayout;
    titleRow->setSpacing(titleToBadge);
    titleRow->addWidget(box);
    // Safe rules get no badge, so a badge only appears for riskier rules.
    if (rule.risk != Risk::Safe) {
        auto* badge = new RiskBadge(rule.risk, BadgeForm::Compact);
        badge->setObjectName(QStringLiteral("ruleRiskBadge"));
        titleRow->addWidget(badge);
    }
    // This page is the clean's confirmation, so each rule says how its items go.
    auto* removal = new ElidedLabel(removalText(rule.removal));
    removal->setObjectName(QStringLiteral("ruleRemoval"));
    removal->setTextStyle(TextStyle::Caption2);
    removal->setTone(Tone::Tertiary);
    titleRow->addWidget(removal, 1);

    auto* explanation = new ElidedLabel(text(rule.explanation));
    explanation->setTextStyle(TextStyle::Caption);
    explanation->setTone(Tone::Secondary);
    // Long explanations are cut to two lines; the full text is also the checkbox's accessible
    // description.
    explanation->setMaximumLines(explanationLines);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(1);
    texts->addLayout(titleRow);
    texts->addWidget(explanation);

    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::small);
    layout->addLayout(texts, 1);
    layout->addWidget(sizeLabel(finding.totalSize(), TextStyle::Body, Tone::Secondary), 0,
                      Qt::AlignTop);
    return row;
}

void GroupCard::choose(const std::string& ruleId, bool chosen) {
    // Works on a copy and stores the whole set back. Inserting an id already present or erasing
    // one that is absent leaves the set the same.
    std::set<std::string> selection = m_state.smartSelection();
    if (chosen) {
        selection.insert(ruleId);
    } else {
        selection.erase(ruleId);
    }
    m_state.setSmartSelection(std::move(selection));
}

void GroupCard::showSelection() {
    for (const auto& [id, box] : m_boxes) {
        // Blocking toggled keeps setChecked from calling choose(), which would write the selection
        // back while it is being shown.
        const QSignalBlocker quiet(box);
        box->setChecked(m_state.smartSelection().contains(id));
    }
}

} // namespace dorvale
