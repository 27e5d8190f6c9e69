/*
 * Shows a symbol beside a note that wraps, both in the secondary tone, and keeps the widget's
 * accessible name equal to the note's text from construction through every setText.
 */
#include "widgets/SymbolNote.hpp"

#include "style/Theme.hpp"
#include "widgets/SymbolIcon.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QFontMetrics>
#include <QHBoxLayout>

namespace dorvale {

SymbolNote::SymbolNote(const QString& symbol, const QString& text, TextStyle style, QWidget* parent)
    : QWidget(parent)
    , m_text(new WrappingLabel(text)) {
    setProperty("symbol", symbol);
    setAccessibleName(text);
    m_text->setTextStyle(style);
    m_text->setTone(Tone::Secondary);
    // The symbol is as tall as the note font's ascent and aligned to the top, so it matches the
    // first line's capitals however many lines the note takes.
    auto* icon = new SymbolIcon(symbol, QFontMetrics(m_text->font()).ascent());
    icon->setTone(Tone::Secondary);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::snug);
    layout->addWidget(icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
}

QString SymbolNote::text() const {
    return m_text->text();
}

void SymbolNote::setText(const QString& text) {
    m_text->setText(text);
    setAccessibleName(text);
}

} // namespace dorvale
