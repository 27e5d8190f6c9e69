#pragma once

#include <QWidget>

#include <set>
#include <string>

class QPushButton;

namespace dorvale {

class AcknowledgeBox;
class AdaptiveGrid;
class AppState;
class ElidedLabel;
class FittedScrollArea;
class GradientLabel;
class PrimaryButton;

/// The smart clean's review page: the bytes the chosen rules would free, a card for each junk
/// group that found something (in the groups' fixed order), and "Start Over", "See Details"
/// and "Clean <size>". The clean button (also Return) starts cleaning at once: this page is
/// the confirmation. So when the chosen rules include some that are not safe, it asks for
/// the same acknowledgement as the confirmation sheet, and cleaning waits for it; choosing
/// other such rules takes the acknowledgement back. Otherwise it follows the junk and the
/// selection.
class ReviewStage : public QWidget {
    Q_OBJECT

public:
    explicit ReviewStage(AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] PrimaryButton* cleanButton() const { return m_clean; }
    [[nodiscard]] AcknowledgeBox* acknowledgement() const { return m_acknowledgement; }

private:
    [[nodiscard]] QWidget* makeHeader();
    [[nodiscard]] QWidget* makeBody();
    [[nodiscard]] QWidget* makeButtons();
    void showJunk();
    void showSelection();
    void clean();

    AppState& m_state;
    GradientLabel* m_selected = nullptr;
    ElidedLabel* m_nothingFound = nullptr;
    FittedScrollArea* m_scroll = nullptr;
    AdaptiveGrid* m_cards = nullptr;
    PrimaryButton* m_clean = nullptr;
    AcknowledgeBox* m_acknowledgement = nullptr;
    // The chosen review rules the acknowledgement was given for.
    std::set<std::string> m_acknowledged;
};

} // namespace dorvale
