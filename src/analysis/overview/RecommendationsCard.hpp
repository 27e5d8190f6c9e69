#pragma once

#include "inventory/DevItem.hpp"
#include "inventory/Recommendation.hpp"
#include "widgets/Card.hpp"

#include <cstdint>
#include <memory>
#include <vector>

class QVBoxLayout;

namespace dorvale {

class ActivitySpinner;
class AppState;
class RowButton;
class WrappingLabel;

/// The overview's card "Recommendations": one row per place where space can be won
/// (`AppState::buildRecommendations`), largest first; a click carries out the row's action
/// through `AppState::perform`. While the junk is being searched a spinner turns beside the
/// title; with nothing to list and no search running, it says so.
///
/// Each time it comes on screen it starts the junk search, unless findings are held or a
/// search runs already. The rows are made when the card is built and again when the junk
/// findings change, and once more when the developer artefacts confirmed on a worker change
/// them (`rowsShown` tells each time); loading flags only show or hide the spinner and the
/// empty text.
class RecommendationsCard : public Card {
    Q_OBJECT

public:
    explicit RecommendationsCard(AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] const std::vector<Recommendation>& recommendations() const {
        return *m_recommendations;
    }
    [[nodiscard]] const std::vector<RowButton*>& rows() const { return m_rows; }

signals:
    /// The rows of the latest cards are made.
    void rowsShown();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void rebuildRows();
    void showRows(std::vector<Recommendation> recommendations);
    [[nodiscard]] RowButton* makeRow(std::size_t index);
    void showLoading();

    AppState& m_state;
    // Shared with the rows' clicks, so a row still carries out its own card's action after
    // the list was built anew.
    std::shared_ptr<const std::vector<Recommendation>> m_recommendations =
        std::make_shared<const std::vector<Recommendation>>();
    std::vector<RowButton*> m_rows;
    ActivitySpinner* m_spinner;
    WrappingLabel* m_empty;
    QVBoxLayout* m_list;
    // The developer artefacts of the last search, and a count of searches, so that only the
    // latest one's are used.
    std::vector<DevItem> m_developerItems;
    std::uint64_t m_searches = 0;
};

} // namespace dorvale
