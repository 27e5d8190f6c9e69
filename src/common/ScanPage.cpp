#include "common/ScanPage.hpp"

#include "app/AppState.hpp"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <optional>
#include <utility>
#include <vector>

namespace dorvale {

ScanPage::ScanPage(AppState& state, const ScanPrompt::Texts& texts, ContentFactory content,
                   ScanPageLayout layout, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_makeContent(std::move(content))
    , m_followsRevision(layout.followsRevision)
    , m_prompt(new ScanPrompt(state, texts.title, texts.message)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    if (layout.header != nullptr) {
        column->addWidget(layout.header);
    }
    column->addWidget(m_prompt, 1);
    if (layout.scrolls) {
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        // Its content takes the focus; the area itself is no stop of Tab.
        m_scroll->setFocusPolicy(Qt::NoFocus);
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The page's backdrop shows through the scrolling content.
        m_scroll->viewport()->setAutoFillBackground(false);
        column->addWidget(m_scroll, 1);
    }
    rebuild();
    connect(&m_state, &AppState::scanChanged, this, &ScanPage::rebuild);
    if (m_followsRevision) {
        // A published result raises the revision as well; then the content is already made.
        connect(&m_state, &AppState::revisionChanged, this, &ScanPage::rebuild);
    }
}

void ScanPage::rebuild() {
    std::shared_ptr<const ScanResult> scan = m_state.scan();
    const bool sameScan = scan == m_shownScan;
    if (sameScan && (!m_followsRevision || m_state.revision() == m_shownRevision)) {
        return;
    }
    // Content made anew for the same result stays where the user scrolled it to.
    std::optional<QPoint> scrolled;
    if (sameScan && m_scroll != nullptr) {
        scrolled = QPoint(m_scroll->horizontalScrollBar()->value(),
                          m_scroll->verticalScrollBar()->value());
    }
    m_shownScan = scan;
    m_shownRevision = m_state.revision();
    dropContent();
    m_prompt->setVisible(scan == nullptr);
    if (m_scroll != nullptr) {
        m_scroll->setVisible(scan != nullptr);
    }
    if (scan != nullptr) {
        place(m_makeContent(std::move(scan)), scrolled);
    }
}

void ScanPage::dropContent() {
    if (m_content == nullptr) {
        return;
    }
    if (m_scroll != nullptr) {
        // Taken out first: the scroll area would delete it at once, under a click or hover
        // event of one of its children that may still be on its way.
        m_scroll->takeWidget();
    }
    m_content->hide();
    m_content->deleteLater();
    m_content = nullptr;
}

void ScanPage::place(QWidget* content, std::optional<QPoint> scrolled) {
    m_content = content;
    if (m_scroll == nullptr) {
        static_cast<QVBoxLayout*>(layout())->addWidget(m_content, 1);
        m_content->show();
        return;
    }
    m_scroll->setWidget(m_content);
    if (!scrolled) {
        return;
    }
    // The scroll area sized the content as it took it, so the ranges hold already.
    m_scroll->horizontalScrollBar()->setValue(scrolled->x());
    m_scroll->verticalScrollBar()->setValue(scrolled->y());
    restoreHover();
}

// The new content appeared under a pointer that did not move: the widgets under it are told
// the pointer entered them, as a move would, so what they show on hover shows again.
void ScanPage::restoreHover() const {
    const QPoint global = QCursor::pos();
    QWidget* viewport = m_scroll->viewport();
    if (!isVisible() || !viewport->rect().contains(viewport->mapFromGlobal(global))) {
        return;
    }
    QWidget* under = m_content->childAt(m_content->mapFromGlobal(global));
    std::vector<QWidget*> chain;
    for (QWidget* widget = under != nullptr ? under : m_content; widget != m_content;
         widget = widget->parentWidget()) {
        chain.push_back(widget);
    }
    chain.push_back(m_content);
    for (auto widget = chain.rbegin(); widget != chain.rend(); ++widget) {
        (*widget)->setAttribute(Qt::WA_UnderMouse);
        QEnterEvent enter((*widget)->mapFromGlobal(global), (*widget)->mapFromGlobal(global),
                          global);
        QCoreApplication::sendEvent(*widget, &enter);
    }
}

} // namespace dorvale
