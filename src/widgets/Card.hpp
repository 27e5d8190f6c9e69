#pragma once

#include "style/Theme.hpp"

#include <QFrame>

class QVBoxLayout;

namespace dorvale {

/// The panel that page sections sit on: the content inset by `padding` on every edge, on a
/// translucent rounded panel with a faint border and a soft shadow below.
class Card : public QFrame {
    Q_OBJECT

public:
    explicit Card(int padding = Theme::Space::large, QWidget* parent = nullptr);

    /// Where the card's content goes, top to bottom.
    [[nodiscard]] QVBoxLayout* contentLayout() const { return m_content; }

    /// Where the shadow of a card with the geometry `card` lies, in its parent.
    [[nodiscard]] static QRect shadowRect(const QRect& card);

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QVBoxLayout* m_content;
    // The shadow last shown on the parent, repainted when the card moves or goes.
    QRect m_shadowShown;
};

} // namespace dorvale
