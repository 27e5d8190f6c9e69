/*
 * Builds the explorer's path bar anew from AppState's explorer stack every time that stack
 * changes, replacing the whole row of crumbs inside a scroll area. The first crumb shows the top
 * folder's path in its shown form, later ones only their names, with a chevron between neighbours
 * and the last one drawn as current. The back button, the crumbs and the reveal button only call
 * into AppState or the workspace service; the bar itself changes only when the stack's signal
 * brings it back to rebuild. The scroll area is sized to the path so the reveal button sits right
 * after it.
 */
#include "analysis/explorer/Breadcrumbs.hpp"

#include "app/AppState.hpp"
#include "app/PathText.hpp"
#include "common/RevealInFileManager.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/ButtonText.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/SymbolIcon.hpp"

#include <QHBoxLayout>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionFocusRect>

namespace dorvale {

namespace {

constexpr int crumbPaddingX = 6;
constexpr int crumbPaddingY = 3;
constexpr qreal crumbRadius = 6;
// Opacity of the capsule behind the current crumb; a pressed crumb doubles it to 0.12.
constexpr qreal currentTint = 0.06;
constexpr int crumbSpacing = 2;
// Narrowest the path area gets when space is short, in pixels, unless the path is narrower still.
constexpr int leastPathWidth = 60;

// One crumb: plain text, the folder shown in semibold primary type on a faint capsule, the
// others in regular secondary type.
class Crumb : public QPushButton {
public:
    // The button gets literalButtonText's form of the text, while m_text keeps the text as given
    // for measuring and painting.
    Crumb(const QString& text, bool current)
        : QPushButton(literalButtonText(text))
        , m_text(text)
        , m_current(current) {
        setFlat(true);
        setCursor(Qt::PointingHandCursor);
        Typography::apply(*this, TextStyle::Callout,
                          current ? FontWeight::Semibold : FontWeight::StyleDefault);
        // Fixed in both directions, so the crumb takes exactly its size hint and never stretches.
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

    [[nodiscard]] QSize sizeHint() const override {
        // Example: text 80 px wide with a 16 px line gives 92 × 22, the paddings added on both
        // sides.
        return {Typography::textWidth(font(), m_text) + 2 * crumbPaddingX,
                fontMetrics().height() + 2 * crumbPaddingY};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    // Paints everything itself: the capsule shows on the current crumb and on any pressed one, and
    // a pressed crumb gets twice the tint; the focus frame is drawn over the text when the crumb
    // has focus.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor text = Theme::foreground(*this, m_current ? Tone::Primary : Tone::Secondary);
        if (m_current || isDown()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Theme::withOpacity(Theme::foreground(*this, Tone::Primary),
                                                isDown() ? 2 * currentTint : currentTint));
            painter.drawRoundedRect(QRectF(rect()), crumbRadius, crumbRadius);
        }
        painter.setPen(text);
        painter.drawText(rect(), Qt::AlignCenter, m_text);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
        }
    }

private:
    QString m_text;
    bool m_current;
};

} // namespace

Breadcrumbs::Breadcrumbs(AppState& state, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_back(new IconButton(QStringLiteral("chevron.left"), tr("Back")))
    , m_reveal(new IconButton(QStringLiteral("arrow.up.forward.app"), revealTitle()))
    , m_scroll(new QScrollArea) {
    setObjectName(QStringLiteral("breadcrumbs"));
    m_back->setObjectName(QStringLiteral("backButton"));
    // The shortcut lives on the button, so it only fires while the button is enabled.
    m_back->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_BracketLeft));
    m_back->setAutoRaise(true);
    m_reveal->setObjectName(QStringLiteral("revealFolderButton"));
    m_reveal->setAutoRaise(true);
    m_scroll->setObjectName(QStringLiteral("crumbs"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setFocusPolicy(Qt::NoFocus);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    // Fixed in height; its width is set to the path's in rebuild.
    m_scroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The end of the path is where the user is: a longer path scrolls to keep it in view.
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::rangeChanged, this,
            [this](int, int maximum) { m_scroll->horizontalScrollBar()->setValue(maximum); });
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::tight);
    layout->addWidget(m_back);
    layout->addWidget(m_scroll);
    layout->addWidget(m_reveal);
    layout->addStretch(1);
    connect(m_back, &QAbstractButton::clicked, this, &Breadcrumbs::goBack);
    connect(m_reveal, &QAbstractButton::clicked, this, &Breadcrumbs::reveal);
    connect(&m_state, &AppState::explorerStackChanged, this, &Breadcrumbs::rebuild);
    rebuild();
}

void Breadcrumbs::rebuild() {
    const std::vector<const FileNode*>& stack = m_state.explorerStack();
    // Enabled only with at least two folders on the stack, so an empty or one-folder stack gives
    // no way back.
    m_back->setEnabled(stack.size() >= 2);
    // Hidden on an empty stack; reveal checks for that too.
    m_reveal->setVisible(!stack.empty());
    auto* crumbs = new QWidget;
    crumbs->setAutoFillBackground(false);
    auto* row = new QHBoxLayout(crumbs);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(crumbSpacing);
    int height = 0;
    for (std::size_t i = 0; i < stack.size(); ++i) {
        if (i > 0) {
            auto* separator = new SymbolIcon(QStringLiteral("chevron.compact.right"),
                                             fontMetrics().height() * 3 / 4);
            separator->setTone(Tone::Tertiary);
            row->addWidget(separator);
        }
        // Only the first crumb shows a full path, turned to its shown form by shownPath with the
        // state's locations; deeper crumbs show just their names.
        const QString label = i == 0 ? shownPath(stack[i]->path(), m_state.services().locations)
                                     : pathText(stack[i]->name());
        auto* crumb = new Crumb(label, i + 1 == stack.size());
        crumb->setObjectName(QStringLiteral("crumb%1").arg(i));
        // The index is captured by value, so each crumb cuts the stack back to its own position.
        connect(crumb, &QPushButton::clicked, this, [this, i] { cutTo(i); });
        row->addWidget(crumb);
        // The tallest crumb decides the bar's height below.
        height = std::max(height, crumb->sizeHint().height());
    }
    // The stretch keeps the crumbs at the left when the viewport is wider than the path.
    row->addStretch();
    // The old crumbs may be sending the click that changed the stack: they go afterwards.
    if (QWidget* old = m_scroll->takeWidget()) {
        old->deleteLater();
    }
    m_crumbs = crumbs;
    m_scroll->setWidget(crumbs);
    // Never lower than the back button, so an empty stack, whose crumb height is 0, still keeps
    // the bar's height.
    m_scroll->setFixedHeight(std::max(height, m_back->sizeHint().height()));
    // As wide as the path, so the reveal button follows it; narrower when space is short.
    const int pathWidth = crumbs->sizeHint().width();
    // Example: a 300 px path gets at most 300 px and at least 60; a 40 px path at least 40, so it
    // is never squeezed below its own width.
    m_scroll->setMaximumWidth(pathWidth);
    m_scroll->setMinimumWidth(std::min(pathWidth, leastPathWidth));
}

void Breadcrumbs::goBack() {
    // Only asks the state; the crumbs change when its stack signal comes back.
    m_state.explorerUp();
}

void Breadcrumbs::cutTo(std::size_t index) {
    m_state.explorerTo(index);
}

void Breadcrumbs::reveal() {
    const std::vector<const FileNode*>& stack = m_state.explorerStack();
    if (!stack.empty()) {
        // Reveals the folder shown, the last on the stack; an empty stack does nothing.
        m_state.services().workspace.reveal({stack.back()->path()});
    }
}

} // namespace dorvale
