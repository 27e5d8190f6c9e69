/*
 * Shows a symbol as an icon drawn from the button's palette and keeps the symbol's name in the
 * "symbol" property, so a palette change can redraw the same symbol in new colours. The accessible
 * name follows the tool tip only while the button shows no text; setLabel and tool-tip changes
 * both refresh it. Down or F4 open the menu of a MenuButtonPopup button.
 */
#include "widgets/IconButton.hpp"

#include "style/Symbols.hpp"

#include <QKeyEvent>
#include <QMenu>

namespace dorvale {

IconButton::IconButton(const QString& symbol, const QString& name, QWidget* parent)
    : QToolButton(parent) {
    setSymbol(symbol);
    setToolTip(name);
}

void IconButton::setSymbol(const QString& symbol) {
    setProperty("symbol", symbol);
    drawSymbol();
}

// In the colour of the button's text, so it reads on a dark palette as on a light one.
void IconButton::drawSymbol() {
    setIcon(Symbols::icon(symbol(), palette(), foregroundRole()));
}

QString IconButton::symbol() const {
    return property("symbol").toString();
}

void IconButton::setLabel(const QString& label) {
    setText(label);
    // The style must change before the accessible name is refreshed, since that name depends on
    // whether the button is icon-only.
    setToolButtonStyle(label.isEmpty() ? Qt::ToolButtonIconOnly : Qt::ToolButtonTextBesideIcon);
    nameForAssistiveTechnology();
}

bool IconButton::event(QEvent* event) {
    if (event->type() == QEvent::ToolTipChange) {
        nameForAssistiveTechnology();
    }
    return QToolButton::event(event);
}

void IconButton::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        drawSymbol();
    }
    QToolButton::changeEvent(event);
}

void IconButton::keyPressEvent(QKeyEvent* event) {
    const bool opensMenu = event->key() == Qt::Key_F4 ||
                           (event->key() == Qt::Key_Down &&
                            (event->modifiers() & ~(Qt::AltModifier | Qt::KeypadModifier)) == 0);
    if (opensMenu && menu() != nullptr && popupMode() == QToolButton::MenuButtonPopup) {
        event->accept();
        showMenu();
        return;
    }
    QToolButton::keyPressEvent(event);
}

void IconButton::nameForAssistiveTechnology() {
    // With a label shown, the name is cleared so that the visible text names the button.
    setAccessibleName(toolButtonStyle() == Qt::ToolButtonIconOnly ? toolTip() : QString());
}

} // namespace dorvale
