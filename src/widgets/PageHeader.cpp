/*
 * Lays out a page header as a two-row grid of elided labels: the title with trailing controls to
 * its right, then the subtitle beneath. The header keeps a fixed height.
 */
#include "widgets/PageHeader.hpp"

#include "style/Theme.hpp"
#include "widgets/ElidedLabel.hpp"

#include <QGridLayout>
#include <QHBoxLayout>

namespace dorvale {

PageHeader::PageHeader(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
    , m_title(new ElidedLabel(title, this))
    , m_subtitle(new ElidedLabel(subtitle, this))
    , m_trailing(new QHBoxLayout) {
    m_title->setObjectName(QStringLiteral("pageTitle"));
    m_title->setTextStyle(TextStyle::PageTitle);
    m_subtitle->setObjectName(QStringLiteral("pageSubtitle"));
    m_subtitle->setTone(Tone::Secondary);
    m_trailing->setSpacing(Theme::Space::small);

    // The controls share the title's row and centre on it, which keeps them level with the
    // title's text whatever the height of the subtitle.
    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setVerticalSpacing(Theme::Space::tight);
    layout->addWidget(m_title, 0, 0);
    layout->addWidget(m_subtitle, 1, 0);
    // The trailing controls span only the title's row, right-aligned and centred on it vertically.
    layout->addLayout(m_trailing, 0, 1, Qt::AlignRight | Qt::AlignVCenter);
    // Column 0 takes all the spare width, so the labels widen and the controls stay pinned to the
    // right edge.
    layout->setColumnStretch(0, 1);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void PageHeader::setTitle(const QString& title) {
    m_title->setText(title);
}

QString PageHeader::title() const {
    return m_title->text();
}

QString PageHeader::subtitle() const {
    return m_subtitle->text();
}

void PageHeader::addTrailingWidget(QWidget* widget) {
    // Each added widget goes after the earlier ones in the title's row, spaced by
    // Theme::Space::small.
    m_trailing->addWidget(widget);
}

} // namespace dorvale
