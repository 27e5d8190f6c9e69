/*
 * Checks the shared widgets one at a time: each slot builds its widget directly, then asserts on
 * its getters, Qt properties, size hints or grabbed pixels. The `_data` slots fill tables that
 * their slot reads back with QFETCH by column name, so each table's names and types must match the
 * fetches. Slots that need real geometry, key events or painting show a window and wait for it to
 * be exposed. The palette slots install a palette through a scoped test::ApplicationPalette.
 * DORVALE_QT_TEST registers the class with the shared main, so it runs offscreen in en_US.
 */
#include "style/Theme.hpp"
#include "support/qt/Palettes.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/Card.hpp"
#include "widgets/DestructiveButton.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/EmptyState.hpp"
#include "widgets/IconButton.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PrimaryButton.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/StatTile.hpp"
#include "widgets/SymbolIcon.hpp"
#include "widgets/SymbolLabel.hpp"

#include <QVBoxLayout>
#include <QtTest>

namespace dorvale {

class ComponentsTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives the raw risk value, whether the badge is compact, and what the badge should
    // report: its text, symbol property, padding and background alpha. In the compact rows the
    // text is empty, the margins are zero and the alpha is 0, so only the symbol is left to see.
    void riskBadges_data() {
        QTest::addColumn<int>("risk");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QMargins>("padding");
        QTest::addColumn<int>("backgroundAlpha");
        QTest::newRow("safe") << 0 << false << "Safe"
                              << "checkmark.shield.fill" << QMargins(7, 2, 7, 2) << 33;
        QTest::newRow("review") << 1 << false << "Review"
                                << "exclamationmark.triangle.fill" << QMargins(7, 2, 7, 2) << 33;
        QTest::newRow("protected") << 2 << false << "Protected"
                                   << "lock.fill" << QMargins(7, 2, 7, 2) << 33;
        QTest::newRow("compact review") << 1 << true << ""
                                        << "exclamationmark.triangle.fill" << QMargins() << 0;
        QTest::newRow("compact protected") << 2 << true << ""
                                           << "lock.fill" << QMargins() << 0;
    }

    void riskBadges() {
        QFETCH(int, risk);
        QFETCH(bool, compact);
        QFETCH(QString, text);
        QFETCH(QString, symbol);
        QFETCH(QMargins, padding);
        QFETCH(int, backgroundAlpha);
        // The raw values 0, 1 and 2 in the table must each map to a risk, because riskFromRaw's
        // result is dereferenced here without a check.
        const RiskBadge badge(*riskFromRaw(risk), compact ? BadgeForm::Compact : BadgeForm::Full);
        QCOMPARE(badge.text(), text);
        QCOMPARE(badge.property("symbol").toString(), symbol);
        QCOMPARE(badge.padding(), padding);
        QCOMPARE(badge.backgroundColor().alpha(), backgroundAlpha);
        // Both forms are named for assistive technology; the compact one by its tool tip too.
        const QString title = QString::fromUtf8(dorvale::title(*riskFromRaw(risk)).data());
        QCOMPARE(badge.accessibleName(), title);
        // Only the compact form, which shows no text, carries the title as a tool tip. The full
        // form's tool tip stays empty.
        QCOMPARE(badge.toolTip(), compact ? title : QString());
        QCOMPARE(badge.font().weight(), QFont::DemiBold);
    }

    void aCompactBadgeIsOnlyItsSymbol() {
        const RiskBadge compact(Risk::Review, BadgeForm::Compact);
        const RiskBadge full(Risk::Review, BadgeForm::Full);
        // Both width and height must shrink. Compared with the full form, the compact one drops
        // its text and its padding (zero margins instead of 7,2,7,2 in the table above).
        QVERIFY(compact.sizeHint().width() < full.sizeHint().width());
        QVERIFY(compact.sizeHint().height() < full.sizeHint().height());
    }

    void aTileWithoutCaptionHasNoCaptionLine() {
        // With std::nullopt as the caption, no caption label is made at all, rather than an empty
        // or hidden one. This is checked through the getter and again by searching for a child
        // named "caption". The accessible name then joins only the title and the value with ": ".
        const StatTile tile(QStringLiteral("Free"), QStringLiteral("120 GB"), std::nullopt,
                            QStringLiteral("checkmark.circle.fill"), Theme::safe());
        QVERIFY(tile.captionLabel() == nullptr);
        QVERIFY(tile.findChild<ElidedLabel*>(QStringLiteral("caption")) == nullptr);
        QCOMPARE(tile.caption(), std::nullopt);
        QCOMPARE(tile.property("symbol").toString(), QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(tile.findChild<SymbolIcon*>()->property("symbol").toString(),
                 QStringLiteral("checkmark.circle.fill"));
        QCOMPARE(tile.findChild<SymbolIcon*>()->color(), Theme::safe());
        QCOMPARE(tile.accessibleName(), QStringLiteral("Free: 120 GB"));
    }

    // Tiles side by side line up: a one-word caption and a long one take the same two lines.
    void aCaptionAlwaysTakesTwoLines() {
        // The long caption is the phrase repeated eight times, far more than two lines at 220
        // pixels, so it has to wrap and then be cut.
        StatTile shortCaption(QStringLiteral("Used"), QStringLiteral("1 TB"),
                              QStringLiteral("of 2 TB"), QStringLiteral("internaldrive.fill"),
                              Theme::accent());
        StatTile longCaption(QStringLiteral("Purgeable"), QStringLiteral("3 GB"),
                             QString(QStringLiteral("frees itself when needed ")).repeated(8),
                             QStringLiteral("icloud.and.arrow.down.fill"),
                             Theme::accentSecondary());
        const StatTile none(QStringLiteral("Free"), QStringLiteral("120 GB"), std::nullopt,
                            QStringLiteral("checkmark.circle.fill"), Theme::safe());
        // Both tiles get the same width of 220 so that their captions wrap in the same way. The
        // height comes from each tile's own size hint.
        shortCaption.resize(220, shortCaption.sizeHint().height());
        longCaption.resize(220, longCaption.sizeHint().height());
        ElidedLabel* caption = longCaption.captionLabel();
        // The expected height is two line spacings of the caption's own font. Both captions must
        // take exactly that height, so the two tiles' heights match, while a tile with no caption
        // stays shorter.
        const int line = QFontMetrics(caption->font()).lineSpacing();
        QCOMPARE(shortCaption.captionLabel()->sizeHint().height(), 2 * line);
        QCOMPARE(caption->sizeHint().height(), 2 * line);
        QCOMPARE(shortCaption.sizeHint().height(), longCaption.sizeHint().height());
        QVERIFY(none.sizeHint().height() < shortCaption.sizeHint().height());
        // The long caption shows exactly two lines, and the second ends in an ellipsis, which
        // marks where the text was cut.
        QCOMPARE(caption->visibleLines().size(), 2);
        QVERIFY(caption->visibleLines().last().endsWith(QStringLiteral("…")));
    }

    void aTileUpdatesItsValueAndCaption() {
        StatTile tile(QStringLiteral("Scanned"), QStringLiteral("1 GB"), std::nullopt,
                      QStringLiteral("magnifyingglass"), Theme::caution());
        // The setters update what the tile reports. The accessible name grows to title, value and
        // caption, as in "Scanned: 2 GB, 12 folders".
        tile.setValue(QStringLiteral("2 GB"));
        tile.setCaption(QStringLiteral("12 folders"));
        QCOMPARE(tile.value(), QStringLiteral("2 GB"));
        QCOMPARE(tile.caption(), std::optional(QStringLiteral("12 folders")));
        QCOMPARE(tile.accessibleName(), QStringLiteral("Scanned: 2 GB, 12 folders"));
        // Clearing the caption with std::nullopt removes the caption label, back to the state of a
        // tile built without one.
        tile.setCaption(std::nullopt);
        QVERIFY(tile.captionLabel() == nullptr);
    }

    void aLongTextIsElidedNotWidened() {
        // The name is 10 × 22 + 7 = 227 characters, far wider than the 120 pixels it gets below.
        const QString name =
            QStringLiteral("a-very-long-file-name-").repeated(10) + QStringLiteral("end.mov");
        ElidedLabel right(name);
        right.resize(120, right.sizeHint().height());
        // With the default mode, the first visible line ends in an ellipsis. The minimum size hint
        // stays under 120, so a layout can keep narrowing the label. text() still returns the
        // whole name.
        QVERIFY(right.isElided());
        QVERIFY(right.visibleLines().first().endsWith(QStringLiteral("…")));
        QVERIFY(right.minimumSizeHint().width() < 120);
        QCOMPARE(right.text(), name);

        ElidedLabel middle(name);
        // Cutting in the middle keeps the end of the name, so the extension "end.mov" stays
        // visible.
        middle.setElideMode(Qt::ElideMiddle);
        middle.resize(120, middle.sizeHint().height());
        QVERIFY(middle.visibleLines().first().endsWith(QStringLiteral("end.mov")));

        ElidedLabel fits(QStringLiteral("short"));
        // At its own size hint a short text is not cut, and its one visible line is the text
        // itself.
        fits.resize(fits.sizeHint());
        QVERIFY(!fits.isElided());
        QCOMPARE(fits.visibleLines(), QStringList{QStringLiteral("short")});
    }

    void aPageHeaderKeepsItsControlsWhateverItsTitle() {
        // The header, the button and the layout are all handed to the stack window, which deletes
        // them when the slot ends.
        QWidget window;
        auto* header =
            new PageHeader(QStringLiteral("A page title far longer than the window is wide"),
                           QStringLiteral("And a subtitle that goes on and on and on and on"));
        auto* button = new PrimaryButton(QStringLiteral("Scan Again"));
        header->addTrailingWidget(button);
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(header);
        // At 320 pixels the window is narrower than the title. The button must still get its full
        // size hint and lie inside the header. The label named "pageTitle" is cut instead, while
        // title() keeps the full text.
        window.resize(320, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(button->size(), button->sizeHint());
        QVERIFY(header->rect().contains(button->geometry()));
        QCOMPARE(header->title(),
                 QStringLiteral("A page title far longer than the window is wide"));
        QVERIFY(header->findChild<ElidedLabel*>(QStringLiteral("pageTitle"))->isElided());
    }

    // The kind column feeds the branching in buttonSizes: 0 is a regular primary button, 1 a large
    // one and 2 a destructive one. The large size doubles the padding, from 14,6 to 28,12, and
    // scales the font by 1.15.
    void buttonSizes_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QMargins>("padding");
        QTest::addColumn<qreal>("fontScale");
        QTest::newRow("primary") << 0 << QMargins(14, 6, 14, 6) << 1.0;
        QTest::newRow("large primary") << 1 << QMargins(28, 12, 28, 12) << 1.15;
        QTest::newRow("destructive") << 2 << QMargins(14, 6, 14, 6) << 1.0;
    }

    void buttonSizes() {
        QFETCH(int, kind);
        QFETCH(QMargins, padding);
        QFETCH(qreal, fontScale);
        // The button is held through the shared CapsuleButton base, so the same checks run on both
        // classes. unique_ptr frees it at the end of each row.
        std::unique_ptr<CapsuleButton> button;
        if (kind == 2) {
            button = std::make_unique<DestructiveButton>(QStringLiteral("Delete"));
        } else {
            button = std::make_unique<PrimaryButton>(
                QStringLiteral("Clean"), kind == 1 ? ButtonSize::Large : ButtonSize::Regular);
        }
        QCOMPARE(button->padding(), padding);
        QCOMPARE(button->font().weight(), QFont::DemiBold);
        // The expected point size is the application font's size times the row's scale, so it
        // follows the desktop font. QCOMPARE on floating-point values compares them fuzzily.
        QCOMPARE(button->font().pointSizeF(), QApplication::font().pointSizeF() * fontScale);
        // A button that shows its text is expected to have no accessible name set, unlike the
        // icon-only widgets tested below.
        QCOMPARE(button->accessibleName(), QString());
        QCOMPARE(button->text(), kind == 2 ? QStringLiteral("Delete") : QStringLiteral("Clean"));
    }

    void aButtonCarriesItsSymbol() {
        PrimaryButton button(QStringLiteral("Clean 1 GB"), ButtonSize::Large);
        // The size hint is taken before the symbol is set, so the comparison shows that adding the
        // symbol widens the button.
        const QSize plain = button.sizeHint();
        button.setSymbol(QStringLiteral("sparkles"));
        QCOMPARE(button.property("symbol").toString(), QStringLiteral("sparkles"));
        QVERIFY(button.sizeHint().width() > plain.width());
    }

    void aButtonIsPressedFromTheKeyboard() {
        DestructiveButton button(QStringLiteral("Delete"));
        // The button is shown and exposed before the keys are sent. Space clicks it once. After
        // setEnabled(false), Space must leave the count at 1.
        QSignalSpy clicked(&button, &QPushButton::clicked);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
        button.setEnabled(false);
        QTest::keyClick(&button, Qt::Key_Space);
        QCOMPARE(clicked.count(), 1);
    }

    void anIconOnlyLabelNamesItselfByItsTitle() {
        SymbolLabel label(QStringLiteral("lock.fill"), QStringLiteral("Protected"),
                          LabelStyle::IconOnly);
        // The icon-only style hides the inner text label and moves the title into the tool tip and
        // the accessible name. The default style, checked next, shows the label and leaves the
        // tool tip empty.
        QVERIFY(label.label()->isHidden());
        QCOMPARE(label.toolTip(), QStringLiteral("Protected"));
        QCOMPARE(label.accessibleName(), QStringLiteral("Protected"));
        QCOMPARE(label.property("symbol").toString(), QStringLiteral("lock.fill"));
        const SymbolLabel titled(QStringLiteral("lock.fill"), QStringLiteral("Protected"));
        QVERIFY(!titled.label()->isHidden());
        QCOMPARE(titled.toolTip(), QString());
    }

    // Icon-only, the tool tip is the button's name and follows it; with a label, the label
    // names it instead.
    void anIconButtonIsNamedByItsToolTipWhileItShowsNoText() {
        // While the button is icon-only, the accessible name follows the tool tip, including when
        // setToolTip changes it later. setLabel switches the button to text beside the icon and
        // clears the accessible name, but keeps the tool tip. An empty label brings back icon-only
        // mode and the name taken from the tool tip.
        IconButton button(QStringLiteral("plus"), QStringLiteral("Add Folder…"));
        QCOMPARE(button.property("symbol").toString(), QStringLiteral("plus"));
        QVERIFY(!button.icon().isNull());
        QCOMPARE(button.toolTip(), QStringLiteral("Add Folder…"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Add Folder…"));
        button.setToolTip(QStringLiteral("Add"));
        QCOMPARE(button.accessibleName(), QStringLiteral("Add"));
        button.setLabel(QStringLiteral("Scan"));
        QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
        QCOMPARE(button.accessibleName(), QString());
        QCOMPARE(button.toolTip(), QStringLiteral("Add"));
        button.setLabel(QString());
        QCOMPARE(button.toolButtonStyle(), Qt::ToolButtonIconOnly);
        QCOMPARE(button.accessibleName(), QStringLiteral("Add"));
    }

    // The symbols of the toolbar and the explorer (back, show in the file manager, list and
    // map, rescan) are drawn in the button's text colour, disabled in the disabled one, and
    // drawn again when the desktop's palette turns dark or light: a theme's symbolic icons
    // come in a dark grey that vanishes on a dark window.
    void anIconButtonDrawsItsSymbolInItsTextColour() {
        // Each symbol is drawn under both palettes and checked with test::drawnIn against
        // ButtonText three ways: at 16×16, at a device pixel ratio of 2, and in the Disabled mode
        // against the disabled ButtonText. The buttons are made after each palette is installed.
        // The symbol name is the failure message, so a failure shows which icon broke.
        const char* const symbols[] = {"chevron.left", "arrow.up.forward.app", "list.bullet",
                                       "chart.pie", "arrow.clockwise"};
        for (const QPalette& palette : {test::darkPalette(), test::lightPalette()}) {
            const test::ApplicationPalette desktop(palette);
            for (const char* symbol : symbols) {
                const IconButton button(QString::fromLatin1(symbol), QStringLiteral("Name"));
                const QIcon icon = button.icon();
                QVERIFY2(test::drawnIn(icon.pixmap(QSize(16, 16)).toImage(),
                                       palette.color(QPalette::ButtonText)),
                         symbol);
                QVERIFY2(test::drawnIn(icon.pixmap(QSize(16, 16), 2.0).toImage(),
                                       palette.color(QPalette::ButtonText)),
                         symbol);
                QVERIFY2(test::drawnIn(icon.pixmap(QSize(16, 16), QIcon::Disabled).toImage(),
                                       palette.color(QPalette::Disabled, QPalette::ButtonText)),
                         symbol);
            }
        }

        // As drawn on screen, through a change of the desktop's palette and back.
        IconButton button(QStringLiteral("arrow.clockwise"), QStringLiteral("Rescan"));
        // This half makes the button first and only then changes the palette. A passing count
        // under each palette therefore shows that the icon is redrawn in the new colour, not just
        // drawn once at start.
        button.show();
        const auto inkOnScreen = [&button](const QColor& ink) {
            // Converting to RGB32 drops the alpha channel, so each pixel's colour is read as it
            // appears on the grab.
            const QImage image = button.grab().toImage().convertToFormat(QImage::Format_RGB32);
            int inked = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    // A pixel counts as ink when its contrast ratio with the ink colour is under
                    // 1.1, that is, when the two colours are nearly the same. At least 10 such
                    // pixels are needed under each palette.
                    inked += test::contrastRatio(image.pixelColor(x, y), ink) < 1.1 ? 1 : 0;
                }
            }
            return inked;
        };
        for (const QPalette& palette : {test::darkPalette(), test::lightPalette()}) {
            const test::ApplicationPalette desktop(palette);
            QVERIFY(inkOnScreen(palette.color(QPalette::ButtonText)) >= 10);
        }
    }

    // The shadow lies on the card's parent, below its lower edge, wherever the card was
    // placed, and follows the card when it moves.
    void aCardCastsItsShadowOnItsParent() {
        // The page is plain white, 520 pixels wide. The card first spans x 40 to 240 and y 40 to
        // 120, so the point (140, 124) lies 4 pixels below its lower edge. The point (140, 180) is
        // far from the card and gives the unshaded lightness to compare against.
        QWidget page;
        page.setAutoFillBackground(true);
        page.setPalette(QPalette(Qt::white));
        page.resize(520, 200);
        auto* card = new Card;
        card->setParent(&page);
        card->setGeometry(40, 40, 200, 80);
        const auto shade = [&](QPoint at) {
            return page.grab().toImage().pixelColor(at).lightness();
        };
        const int clear = shade({140, 180});
        QVERIFY2(shade({140, 124}) < clear, "no shadow below the card");
        // After the card moves to x 280 to 480, the old point must be clear again and the point
        // (380, 124) under the card's new position must be darker. This shows that the shadow is
        // painted on the parent and follows the card.
        card->move(280, 40);
        QCOMPARE(shade({140, 124}), clear);
        QVERIFY(shade({380, 124}) < clear);
    }

    void anEmptyStateShowsItsSymbolAndMessage() {
        const EmptyState empty(QStringLiteral("doc.on.doc"),
                               QStringLiteral("Click “Find Duplicates” to get started."));
        QCOMPARE(empty.property("symbol").toString(), QStringLiteral("doc.on.doc"));
        QCOMPARE(empty.message(), QStringLiteral("Click “Find Duplicates” to get started."));
        // The symbol must be drawn larger than one line of the widget's font.
        QVERIFY(empty.findChild<SymbolIcon*>()->iconSize() > QFontMetrics(empty.font()).height());
    }
};

DORVALE_QT_TEST(ComponentsTest)

} // namespace dorvale

#include "ComponentsTest.moc"
