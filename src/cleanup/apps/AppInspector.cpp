/*
 * Builds the inspector pane for one installed app from its own copy of the app's record: a header
 * with icon, name and selectable identifier, a two-segment bar with a legend that splits the app's
 * size between the bundle and its related data, an uninstall block, and one row per related item.
 * The constructor builds the parts top to bottom and ends with setRunning, which needs the
 * uninstall button to exist already. The button and its hint are made only when isApple is false;
 * otherwise a notice takes their place and both pointers stay null, so setRunning and
 * requestUninstall then do nothing. Uninstalling and revealing go through the shared AppState and
 * its services.
 */
#include "cleanup/apps/AppInspector.hpp"

#include "app/AppState.hpp"
#include "app/ByteText.hpp"
#include "app/PathText.hpp"
#include "common/RevealInFileManager.hpp"
#include "style/FileIcon.hpp"
#include "style/Theme.hpp"
#include "style/Typography.hpp"
#include "widgets/DestructiveButton.hpp"
#include "widgets/Divider.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/LegendDot.hpp"
#include "widgets/SegmentedBar.hpp"
#include "widgets/SymbolNote.hpp"
#include "widgets/WrappingLabel.hpp"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace dorvale {

namespace {

constexpr int iconSize = 54;
constexpr int barHeight = 10;
// At most this many lines of a related item's path are shown before it is elided.
constexpr int pathLines = 2;

// Makes a one-line elided label with an object name, a text style with an optional weight, and a
// tone; callers change its elide mode afterwards where a row needs it.
ElidedLabel* label(const QString& text, TextStyle style, Tone tone, const char* name,
                   FontWeight weight = FontWeight::StyleDefault) {
    auto* label = new ElidedLabel(text);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextStyle(style, weight);
    label->setTone(tone);
    return label;
}

// Like label, but the text wraps and the tone is always secondary, for hints and notes that may
// run over several lines.
WrappingLabel* note(const QString& text, TextStyle style, const char* name) {
    auto* note = new WrappingLabel(text);
    note->setObjectName(QString::fromLatin1(name));
    note->setTextStyle(style);
    note->setTone(Tone::Secondary);
    return note;
}

} // namespace

AppInspector::AppInspector(AppState& state, InstalledApp app, bool running, QWidget* parent)
    : QWidget(parent)
    , m_state(state)
    , m_app(std::move(app)) {
    setObjectName(QStringLiteral("appInspector"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 18, 18, 18);
    layout->setSpacing(Theme::Space::large);
    layout->addWidget(makeHeader());
    layout->addWidget(makeSpace());
    layout->addWidget(makeUninstall());
    layout->addWidget(makeDivider());
    layout->addWidget(
        label(tr("Related data"), TextStyle::Headline, Tone::Primary, "relatedTitle"));
    // An app with no related items gets a note under the heading instead of nothing.
    if (m_app.related.empty()) {
        layout->addWidget(note(tr("No data found outside the app."), TextStyle::Callout, "noData"));
    }
    for (const RelatedItem& item : m_app.related) {
        layout->addWidget(makeRelatedRow(item));
    }
    layout->addStretch(1);
    // Runs last because it touches the uninstall button and hint that makeUninstall has just made.
    setRunning(running);
}

void AppInspector::setRunning(bool running) {
    // The button and the hint are made together, so checking the button covers the hint; a running
    // app gets a disabled button and a visible hint.
    if (m_uninstall != nullptr) {
        m_uninstall->setEnabled(!running);
        m_quitHint->setVisible(running);
    }
}

QWidget* AppInspector::makeHeader() {
    auto* header = new QWidget;
    auto* row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(Theme::Space::medium);
    row->addWidget(new FileIcon(m_app.path, iconSize));
    auto* names = new QVBoxLayout;
    names->setSpacing(Theme::Space::hairline);
    names->addWidget(label(QString::fromStdString(m_app.name), TextStyle::Title3, Tone::Primary,
                           "appName", FontWeight::Bold));
    // Selectable, so the identifier can be copied; it is cut rather than widening the pane.
    auto* identifier = new QLabel(QString::fromStdString(m_app.bundleID.value_or("")));
    identifier->setObjectName(QStringLiteral("bundleIdentifier"));
    Typography::apply(*identifier, TextStyle::Caption);
    QPalette palette = identifier->palette();
    palette.setColor(QPalette::WindowText, Theme::foreground(*this, Tone::Secondary));
    identifier->setPalette(palette);
    identifier->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    identifier->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    names->addWidget(identifier);
    row->addLayout(names, 1);
    return header;
}

// The bar and its legend: the bundle in blue, the data elsewhere in slate.
QWidget* AppInspector::makeSpace() {
    auto* space = new QWidget;
    auto* column = new QVBoxLayout(space);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::small);
    // Read once so that the bar and the legend show the same figure.
    const std::int64_t data = m_app.relatedSize();
    // The bar's full scale is the sum of both parts, at least 1: with appSize 0 and no data it is
    // 1, so nothing is scaled against zero; with 30 MB of bundle and 10 MB of data the segments
    // take three quarters and one quarter.
    auto* bar = new SegmentedBar({{QStringLiteral("app"), tr("App"), m_app.appSize, Theme::blue()},
                                  {QStringLiteral("data"), tr("Data"), data, Theme::slate()}},
                                 std::max<std::int64_t>(1, m_app.appSize + data), barHeight);
    bar->setObjectName(QStringLiteral("spaceBar"));
    column->addWidget(bar);
    auto* legend = new QHBoxLayout;
    legend->setSpacing(Theme::Space::snug);
    legend->addWidget(new LegendDot(Theme::blue()));
    legend->addWidget(label(tr("App %1").arg(byteText(m_app.appSize)), TextStyle::Caption,
                            Tone::Primary, "appLegend"));
    legend->addSpacing(Theme::Space::small);
    legend->addWidget(new LegendDot(Theme::slate()));
    legend->addWidget(
        label(tr("Data %1").arg(byteText(data)), TextStyle::Caption, Tone::Primary, "dataLegend"));
    legend->addStretch(1);
    column->addLayout(legend);
    return space;
}

void AppInspector::requestUninstall() {
    // Goes through the button's click so the same handler runs as for a mouse click; with no
    // button (isApple set) or a disabled one (app running) nothing happens.
    if (m_uninstall != nullptr && m_uninstall->isEnabled()) {
        m_uninstall->click();
    }
}

QWidget* AppInspector::makeUninstall() {
    // An app with isApple set gets only this notice; m_uninstall and m_quitHint stay null.
    if (m_app.isApple) {
        auto* notice =
            new SymbolNote(QStringLiteral("lock.fill"),
                           tr("Apple app: Dorvale doesn’t uninstall it."), TextStyle::Body);
        notice->setObjectName(QStringLiteral("appleNotice"));
        return notice;
    }
    auto* block = new QWidget;
    auto* column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(Theme::Space::tight);
    m_uninstall = new DestructiveButton(tr("Uninstall Completely"));
    m_uninstall->setObjectName(QStringLiteral("uninstallButton"));
    m_uninstall->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Passes the inspector's own copy of the app, taken when the pane was built.
    connect(m_uninstall, &QPushButton::clicked, this, [this] { m_state.uninstall(m_app); });
    column->addWidget(m_uninstall);
    // Its visibility is set by setRunning at the end of the constructor.
    m_quitHint = note(tr("Quit the app to uninstall it."), TextStyle::Caption, "quitHint");
    column->addWidget(m_quitHint);
    return block;
}

QWidget* AppInspector::makeRelatedRow(const RelatedItem& item) {
    auto* row = new QWidget;
    row->setObjectName(QStringLiteral("relatedRow"));
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(Theme::Space::small);
    auto* text = new QVBoxLayout;
    text->setSpacing(Theme::Space::hairline);
    text->addWidget(label(QString::fromStdString(item.label), TextStyle::Callout, Tone::Primary,
                          "relatedLabel", FontWeight::Medium));
    // The path goes through shownPath with the services' locations and is elided in the middle, so
    // both its start and its last part stay visible.
    ElidedLabel* path = label(shownPath(item.path, m_state.services().locations),
                              TextStyle::Caption, Tone::Secondary, "relatedPath");
    path->setElideMode(Qt::ElideMiddle);
    path->setMaximumLines(pathLines);
    text->addWidget(path);
    layout->addLayout(text, 1);
    ElidedLabel* size =
        label(byteText(item.size), TextStyle::Callout, Tone::Primary, "relatedSize");
    // Tabular digits give every figure the same width across rows; with ElideNone the size is
    // never cut.
    size->setTextStyle(TextStyle::Callout, Digits::Tabular);
    size->setElideMode(Qt::ElideNone);
    // Top-aligned so the size sits level with the label line rather than centered on the two-line
    // text block.
    layout->addWidget(size, 0, Qt::AlignTop);
    // Each row has its own button that shows that item's path in the file manager.
    layout->addWidget(makeRevealButton(m_state.services().workspace, item.path), 0, Qt::AlignTop);
    return row;
}

} // namespace dorvale
