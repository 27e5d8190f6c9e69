/*
 * Builds the row widget for one launch item. The row holds an icon, a text column, and a trailing
 * area of buttons. The text column has a title line, a selectable label and, when the item has
 * one, its program path. The title line adds a tinted capsule for an orphaned item and short
 * secondary notes for the switched-off, at-login and always-running flags. The trailing area
 * always has a reveal button. A protected item gets a badge instead of a remove button. Clicks
 * leave the row as its revealClicked and removeClicked signals.
 */
#include "cleanup/LoginItemRow.hpp"

#include "cleanup/LoginItemsModel.hpp"
#include "style/FileIcon.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/SymbolIcon.hpp"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace dorvale {

namespace {

// Width of the icon column. A gear is drawn at gearSize but held to this width, so the text starts
// at the same place in every row.
constexpr int iconSize = 28;
constexpr int gearSize = 22;
// The capsule behind a tag is the tag's own tint at this opacity, so the word stays in full tint
// on a faint fill.
constexpr qreal tagFillOpacity = 0.15;

// Inside a list a label draws in the list's text colour rather than the window's, so both
// are set.
void paintTextIn(QLabel& label, const QColor& color) {
    QPalette colours = label.palette();
    colours.setColor(QPalette::WindowText, color);
    colours.setColor(QPalette::Text, color);
    label.setPalette(colours);
}

// A short word in a tint on a capsule of the same tint, faintly.
class CapsuleTag final : public QLabel {
public:
    CapsuleTag(const QString& text, const QColor& tint)
        : QLabel(text)
        , m_tint(tint) {
        Typography::apply(*this, TextStyle::Caption2, FontWeight::Bold);
        setContentsMargins(Theme::Space::snug, 1, Theme::Space::snug, 1);
        paintTextIn(*this, tint);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::withOpacity(m_tint, tagFillOpacity));
        // A radius of half the height gives the capsule fully round ends.
        const qreal radius = height() / 2.0;
        painter.drawRoundedRect(QRectF(rect()), radius, radius);
        // The painter is ended before the base class paints the text, because only one painter may
        // be active on a widget at a time.
        painter.end();
        QLabel::paintEvent(event);
    }

private:
    QColor m_tint;
};

// Makes a secondary, caption-sized note that is never elided and carries an object name so it can
// be found by name.
ElidedLabel* note(const QString& text, const char* name) {
    auto* label = new ElidedLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextStyle(TextStyle::Caption2);
    label->setTone(Tone::Secondary);
    label->setElideMode(Qt::ElideNone);
    return label;
}

} // namespace

LoginItemRow::LoginItemRow(const LaunchItem& item, QWidget* parent)
    : QWidget(parent) {
    setObjectName(QStringLiteral("loginItemRow"));
    auto* label = new QLabel(QString::fromStdString(item.label));
    label->setObjectName(QStringLiteral("labelText"));
    Typography::apply(*label, TextStyle::Caption);
    paintTextIn(*label, Theme::foreground(*label, Tone::Secondary));
    // The label can be selected with the mouse, and the text cursor hints at that.
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    label->setCursor(Qt::IBeamCursor);

    auto* text = new QVBoxLayout;
    text->setSpacing(Theme::Space::hairline);
    text->addWidget(makeTitleLine(item));
    text->addWidget(label);
    if (item.program) {
        // The program path is decoded with the file-name encoding and elided in the middle, so
        // both its start and its file name stay visible.
        auto* program =
            new ElidedLabel(QFile::decodeName(QByteArray::fromStdString(*item.program)));
        program->setObjectName(QStringLiteral("programText"));
        program->setTextStyle(TextStyle::Caption2);
        program->setTone(Tone::Tertiary);
        program->setElideMode(Qt::ElideMiddle);
        text->addWidget(program);
    }

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(Theme::Space::small, Theme::Space::tight, Theme::Space::medium,
                               Theme::Space::tight);
    layout->setSpacing(Theme::Space::medium);
    layout->addWidget(makeIcon(item));
    layout->addLayout(text, 1);
    layout->addWidget(makeTrailing(item));
}

// Defers to LoginItemsModel, so the row and the model agree on which items cannot be removed.
bool LoginItemRow::isProtected(const LaunchItem& item) {
    return LoginItemsModel::isProtected(item);
}

QWidget* LoginItemRow::makeIcon(const LaunchItem& item) {
    // An item with an owner path shows that file's icon; any other item shows a gear symbol.
    if (item.ownerPath) {
        auto* icon = new FileIcon(*item.ownerPath, iconSize);
        icon->setObjectName(QStringLiteral("ownerIcon"));
        return icon;
    }
    auto* gear = new SymbolIcon(QStringLiteral("gearshape.fill"), gearSize);
    gear->setObjectName(QStringLiteral("gearIcon"));
    gear->setTone(Tone::Secondary);
    gear->setFixedWidth(iconSize);
    return gear;
}

QWidget* LoginItemRow::makeTitleLine(const LaunchItem& item) {
    auto* line = new QWidget;
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::snug);
    auto* title = new ElidedLabel(LoginItemsModel::title(item));
    title->setObjectName(QStringLiteral("titleText"));
    title->setTextStyle(TextStyle::Body, FontWeight::Medium);
    // The title takes no stretch and the stretch at the end takes the slack, so tags and notes sit
    // directly after the title.
    layout->addWidget(title, 0);
    if (item.isOrphan) {
        auto* orphan = new CapsuleTag(tr("App removed"), Theme::caution());
        orphan->setObjectName(QStringLiteral("orphanBadge"));
        layout->addWidget(orphan);
    }
    if (item.disabled) {
        layout->addWidget(note(tr("Switched off"), "switchedOffText"));
    }
    if (item.runAtLoad) {
        layout->addWidget(note(tr("At login"), "atLoginText"));
    }
    if (item.keepAlive) {
        layout->addWidget(note(tr("Always running"), "alwaysRunningText"));
    }
    layout->addStretch(1);
    return line;
}

QWidget* LoginItemRow::makeTrailing(const LaunchItem& item) {
    auto* trailing = new QWidget;
    auto* layout = new QHBoxLayout(trailing);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::small);
    auto* reveal = new IconButton(QStringLiteral("magnifyingglass"), tr("Show in Finder"));
    reveal->setObjectName(QStringLiteral("revealButton"));
    reveal->setAutoRaise(true);
    connect(reveal, &QAbstractButton::clicked, this, &LoginItemRow::revealClicked);
    layout->addWidget(reveal);
    // A protected item returns here with a badge, and no remove button is made for it.
    if (isProtected(item)) {
        auto* badge = new RiskBadge(Risk::Protected, BadgeForm::Full);
        badge->setObjectName(QStringLiteral("protectedBadge"));
        layout->addWidget(badge);
        return trailing;
    }
    // The ellipsis label is used only when the item needs an administrator to remove.
    m_remove = new QPushButton(item.needsAdministrator() ? tr("Remove…") : tr("Remove"));
    m_remove->setObjectName(QStringLiteral("removeButton"));
    // Not an auto-default button, so pressing Return in an enclosing dialog does not press it.
    m_remove->setAutoDefault(false);
    connect(m_remove, &QPushButton::clicked, this, &LoginItemRow::removeClicked);
    layout->addWidget(m_remove);
    return trailing;
}

} // namespace dorvale
