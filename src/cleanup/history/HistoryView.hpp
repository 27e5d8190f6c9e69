#pragma once

#include <QWidget>

class QPushButton;

namespace dorvale {

class AppState;
class FailuresCard;
class HistoryModel;
class ListTable;
class SymbolNote;

/// The history page: every deletion the history holds, newest first, with its date, item,
/// size and how it went, and a "Restore" button on each entry whose item still lies in the
/// Trash while its original place is free; above them what the last deletion could not
/// remove. "Clear History" forgets every entry and leaves the Trash as it is. The history
/// changes only through the state, and the page follows it; a line says when the history
/// could not be saved, and another why an item did not come back from the Trash.
class HistoryView : public QWidget {
    Q_OBJECT

public:
    explicit HistoryView(AppState& state, QWidget* parent = nullptr);

    [[nodiscard]] HistoryModel& model() const { return *m_model; }
    [[nodiscard]] ListTable& table() const { return *m_table; }

public slots:
    /// Moves the item of the entry shown at `row` back to its original place; when it stays
    /// where it is, a line says why.
    void restoreRow(int row);

protected:
    void showEvent(QShowEvent* event) override;

private:
    [[nodiscard]] ListTable* makeTable();
    void refresh();

    AppState& m_state;
    HistoryModel* m_model;
    QPushButton* m_clear;
    SymbolNote* m_saveFailure;
    SymbolNote* m_restoreFailure;
    FailuresCard* m_failures;
    ListTable* m_table;
};

} // namespace dorvale
