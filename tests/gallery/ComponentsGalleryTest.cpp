/*
 * Builds two offscreen pages from the shared widgets and checks them with Qt Test. The helpers in
 * the anonymous namespace each return a new widget tree, and componentsPage and symbolsPage stack
 * these on one page. The test slots pass a page to show(), which parents it to a bare window sized
 * at least to the page's hints, then save a picture of the page and require that no widget is
 * clipped. The components slot runs once per data row, so the same page is checked at each width
 * and palette. diskRings lays out its own rings and compares each ring's corners with the window's
 * top-left pixel.
 */
#include "gallery/Gallery.hpp"
#include "style/FileIcon.hpp"
#include "style/Symbols.hpp"
#include "style/Theme.hpp"
#include "support/qt/QtTests.hpp"
#include "widgets/AmbientBackground.hpp"
#include "widgets/Card.hpp"
#include "widgets/DestructiveButton.hpp"
#include "widgets/DiskRing.hpp"
#include "widgets/ElidedLabel.hpp"
#include "widgets/EmptyState.hpp"
#include "widgets/LegendDot.hpp"
#include "widgets/PageHeader.hpp"
#include "widgets/PrimaryButton.hpp"
#include "widgets/RiskBadge.hpp"
#include "widgets/SegmentedBar.hpp"
#include "widgets/StatTile.hpp"
#include "widgets/SymbolIcon.hpp"
#include "widgets/SymbolLabel.hpp"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPalette>
#include <QRegularExpression>
#include <QVBoxLayout>
#include <QtTest>

namespace dorvale {

namespace {

// Long enough to need shortening at the narrow width, where filesCard shows it with middle
// elision.
const QString longName = QStringLiteral(
    "Holiday recordings from the summer in the mountains, edited and exported again.mov");

std::vector<Segment> composition() {
    return {
        {QStringLiteral("applications"), QStringLiteral("Applications"), 42'000'000'000,
         Theme::bucketColor(StorageBucket::Applications)},
        {QStringLiteral("video"), QStringLiteral("Video"), 120'000'000'000,
         Theme::bucketColor(StorageBucket::Video)},
        {QStringLiteral("developer"), QStringLiteral("Developer"), 64'000'000'000,
         Theme::bucketColor(StorageBucket::Developer)},
        {QStringLiteral("junk"), QStringLiteral("Caches & Temporary Files"), 9'000'000'000,
         Theme::bucketColor(StorageBucket::Junk)},
        {QStringLiteral("tiny"), QStringLiteral("Trash"), 1'000,
         Theme::bucketColor(StorageBucket::Trash)},
    };
}

// Pairs a long title and subtitle with two trailing buttons, only the first of which carries a
// symbol.
QWidget* header() {
    auto* header = new PageHeader(
        QStringLiteral("Overview of everything that takes up space on this disk"),
        QStringLiteral("Scanned Home folder · 812,345 files in 93,210 folders, 4 minutes ago"));
    auto* rescan = new PrimaryButton(QStringLiteral("Rescan"));
    rescan->setSymbol(QStringLiteral("arrow.clockwise"));
    header->addTrailingWidget(rescan);
    header->addTrailingWidget(new DestructiveButton(QStringLiteral("Delete 3 Items")));
    return header;
}

// Four tiles share one row with no outer margin. The third has a long note, and the fourth has a
// wide value and no note at all, passed as std::nullopt.
QWidget* tiles() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(14);
    layout->addWidget(new StatTile(QStringLiteral("Used"), QStringLiteral("412.35 GB"),
                                   QStringLiteral("of 494.38 GB · 83%"),
                                   QStringLiteral("internaldrive.fill"), Theme::accent()));
    layout->addWidget(new StatTile(QStringLiteral("Free"), QStringLiteral("82.03 GB"),
                                   QStringLiteral("Available right now"),
                                   QStringLiteral("checkmark.circle.fill"), Theme::safe()));
    layout->addWidget(new StatTile(
        QStringLiteral("Purgeable"), QStringLiteral("0 bytes"),
        QStringLiteral("macOS frees this on its own when needed (iCloud copies, caches)"),
        QStringLiteral("icloud.and.arrow.down.fill"), Theme::accentSecondary()));
    layout->addWidget(new StatTile(QStringLiteral("Scanned"), QStringLiteral("1,234.56 TB"),
                                   std::nullopt, QStringLiteral("magnifyingglass"),
                                   Theme::caution()));
    return row;
}

// Each segment gets a dot and a caption label. Only the labels get stretch factor 1, so spare
// width is shared among the labels and not the dots.
QWidget* legend(const std::vector<Segment>& segments) {
    auto* legend = new QWidget;
    auto* layout = new QHBoxLayout(legend);
    layout->setContentsMargins(0, 0, 0, 0);
    for (const Segment& segment : segments) {
        layout->addWidget(new LegendDot(segment.color));
        auto* label = new ElidedLabel(segment.title);
        label->setTextStyle(TextStyle::Caption);
        label->setTone(Tone::Secondary);
        layout->addWidget(label, 1);
    }
    return legend;
}

QWidget* compositionCard() {
    auto* card = new Card(16);
    auto* title = new ElidedLabel(QStringLiteral("Where your space goes"));
    title->setTextStyle(TextStyle::Headline);
    card->contentLayout()->addWidget(title);
    // This bar's total of 250,000,000,000 is larger than the 235,000,001,000 its segments add up
    // to.
    card->contentLayout()->addWidget(new SegmentedBar(composition(), 250'000'000'000, 14));
    card->contentLayout()->addWidget(legend(composition()));
    // The same segments again, below the legend, with a total of 0, so the page also shows that
    // input.
    card->contentLayout()->addWidget(new SegmentedBar(composition(), 0, 8));
    return card;
}

// The name label takes stretch 3 and elides in the middle, so both the start and the extension of
// a long name stay visible.
QWidget* fileRow(const std::string& path, const QString& name, Risk risk, BadgeForm form) {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(new FileIcon(path, 20));
    auto* label = new ElidedLabel(name);
    label->setElideMode(Qt::ElideMiddle);
    layout->addWidget(label, 3);
    layout->addWidget(new RiskBadge(risk, form));
    return row;
}

// Three rows use the full badge form (Safe, Review, Protected) and two the compact one (Review,
// Protected), with one long name and four short ones.
QWidget* filesCard() {
    auto* card = new Card(16);
    card->contentLayout()->addWidget(
        fileRow("/home/me/Movies/holiday.mov", longName, Risk::Safe, BadgeForm::Full));
    card->contentLayout()->addWidget(
        fileRow("/home/me/Projects", QStringLiteral("Projects"), Risk::Review, BadgeForm::Full));
    card->contentLayout()->addWidget(fileRow("/home/me/Archive.zip", QStringLiteral("Archive.zip"),
                                             Risk::Protected, BadgeForm::Full));
    card->contentLayout()->addWidget(fileRow("/home/me/empty.txt", QStringLiteral("empty.txt"),
                                             Risk::Review, BadgeForm::Compact));
    card->contentLayout()->addWidget(
        fileRow("/etc/passwd", QStringLiteral("passwd"), Risk::Protected, BadgeForm::Compact));
    return card;
}

// Shows both symbol label styles, a large primary button with a symbol, and disabled primary and
// destructive buttons. The stretch after the labels pushes the buttons to the right end.
QWidget* labelsAndButtons() {
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* granted =
        new SymbolLabel(QStringLiteral("checkmark.circle.fill"), QStringLiteral("Granted"));
    granted->setIconColor(Theme::safe());
    layout->addWidget(granted);
    layout->addWidget(new SymbolLabel(QStringLiteral("lock.fill"), QStringLiteral("Protected"),
                                      LabelStyle::IconOnly));
    layout->addStretch(1);
    auto* clean = new PrimaryButton(QStringLiteral("Clean 2.4 GB"), ButtonSize::Large);
    clean->setSymbol(QStringLiteral("sparkles"));
    layout->addWidget(clean);
    auto* disabled = new PrimaryButton(QStringLiteral("Clean 0 bytes"));
    disabled->setEnabled(false);
    layout->addWidget(disabled);
    auto* disabledDelete = new DestructiveButton(QStringLiteral("Delete"));
    disabledDelete->setEnabled(false);
    layout->addWidget(disabledDelete);
    return row;
}

// Every component on the page background, as the overview and the lists will use them.
std::unique_ptr<QWidget> componentsPage() {
    auto page = std::make_unique<AmbientBackground>();
    auto* layout = new QVBoxLayout(page.get());
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    layout->addWidget(header());
    layout->addWidget(tiles());
    layout->addWidget(compositionCard());
    layout->addWidget(filesCard());
    layout->addWidget(labelsAndButtons());
    auto* empty = new Card(16);
    empty->contentLayout()->addWidget(new EmptyState(
        QStringLiteral("doc.on.doc"), QStringLiteral("Click “Find Duplicates” to get started.")));
    // Only the empty-state card takes stretch 1, so any height beyond the other sections' needs
    // goes to it.
    layout->addWidget(empty, 1);
    return page;
}

// Every symbol as the theme draws it and as the bundled drawing, side by side.
std::unique_ptr<QWidget> symbolsPage() {
    auto page = std::make_unique<QWidget>();
    // The page paints its own background from its palette rather than leaving that area to the
    // window behind it.
    page->setAutoFillBackground(true);
    auto* layout = new QGridLayout(page.get());
    const QStringList names = Symbols::names();
    constexpr int columns = 4;
    // Each symbol takes three grid columns (themed icon, bundled drawing, name), four symbols to a
    // row. For example, index 5 goes to row 1, columns 3, 4 and 5.
    for (qsizetype index = 0; index < names.size(); ++index) {
        const int row = static_cast<int>(index / columns);
        const int column = static_cast<int>(index % columns) * 3;
        auto* themed = new SymbolIcon(names[index], 20);
        themed->setColor(Theme::accent());
        layout->addWidget(themed, row, column);
        auto* drawn = new QLabel;
        drawn->setPixmap(
            Symbols::tinted(QIcon(Symbols::fallbackPath(names[index])), 20, Theme::danger()));
        layout->addWidget(drawn, row, column + 1);
        auto* name = new ElidedLabel(names[index]);
        name->setTextStyle(TextStyle::Caption);
        layout->addWidget(name, row, column + 2);
    }
    return page;
}

} // namespace

// Builds every shared component offscreen with sample values, long names and empty states,
// at a narrow and a wide size. Any Qt warning fails it. With DORVALE_GALLERY_DIR set, the
// pictures are written there to be looked at.
class ComponentsGalleryTest : public QObject {
    Q_OBJECT

private slots:
    // Runs before each test function. Any warning whose message does not begin with "This plugin
    // does not support" fails the test, because the negative lookahead matches every other
    // message.
    void init() {
        QTest::failOnWarning(
            QRegularExpression(QStringLiteral("^(?!This plugin does not support).*")));
    }

    // The width is 420 or 1180 at the same height of 900, and the dark palette is tried only at
    // the wide width.
    void components_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("dark");
        QTest::newRow("narrow") << QSize(420, 900) << false;
        QTest::newRow("wide") << QSize(1180, 900) << false;
        QTest::newRow("wide, dark") << QSize(1180, 900) << true;
    }

    // Nothing is cut at any width, and every label that had to shorten its text shows the
    // whole of it as its tool tip (the long file name does at the narrow width).
    void components() {
        QFETCH(QSize, size);
        QFETCH(bool, dark);
        std::unique_ptr<QWidget> page = componentsPage();
        if (dark) {
            page->setPalette(test::darkPalette());
        }
        // show() may enlarge the window past the requested size if the page needs more room.
        const auto window = show(std::move(page), size);
        // The picture name comes from the data tag with ", " turned into "-", so the row "wide,
        // dark" saves "components-wide-dark".
        test::savePicture(pageOf(*window),
                          QStringLiteral("components-%1")
                              .arg(QString::fromLatin1(QTest::currentDataTag())
                                       .replace(QStringLiteral(", "), QStringLiteral("-"))));
        // Joining the clipped widgets' descriptions makes a failure print all of them; an empty
        // string means none.
        QCOMPARE(test::clippedWidgets(*window).join(QStringLiteral("; ")), QString());
        int elided = 0;
        for (ElidedLabel* label : window->findChildren<ElidedLabel*>()) {
            elided += label->isElided() ? 1 : 0;
            // A label's hover tool tip must equal its full text when it is elided, and must be
            // empty when it is not.
            QCOMPARE(test::hoverToolTip(*label), label->isElided() ? label->text() : QString());
        }
        // Only the 420-wide row is narrower than 600, so the check that something elided applies
        // to that row alone.
        if (size.width() < 600) {
            QVERIFY(elided > 0);
        }
    }

    void symbols() {
        // One size and the default palette only.
        const auto window = show(symbolsPage(), QSize(900, 560));
        test::savePicture(pageOf(*window), QStringLiteral("symbols"));
        QCOMPARE(test::clippedWidgets(*window).join(QStringLiteral("; ")), QString());
    }

    // Each ring, large and small, empty to over full, draws within its circle: the corners of
    // its square stay the page's colour.
    void diskRings() {
        auto window = std::make_unique<QWidget>();
        // Four columns of 270 pixels, one per share, plus a 10-pixel margin either side: 4 * 270 +
        // 20 = 1100.
        window->resize(4 * 270 + 20, 360);
        // Usage out of 100: empty, half, full, and 130 of 100 for over full.
        const qint64 shares[] = {0, 50, 100, 130};
        int x = 10;
        for (const qint64 used : shares) {
            auto* large = new DiskRing(window.get());
            large->setGeometry(x, 10, 250, 250);
            large->setUsage(used, 100);
            auto* small = new DiskRing(window.get());
            // The small ring is centred under the large one: x + 98 + 54 / 2 = x + 125 = x + 250 /
            // 2.
            small->setGeometry(x + 98, 280, 54, 54);
            small->setUsage(used, 100);
            x += 270;
        }
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Animations are run to their end so the rings are drawn at their final usage.
        test::finishAnimations(*window);
        const QImage picture = test::savePicture(*window, QStringLiteral("disk-rings")).toImage();
        // Pixel (0,0) lies outside every ring, since the rings start at 10, so it gives the page
        // colour.
        const QRgb page = picture.pixel(0, 0);
        for (const DiskRing* ring : window->findChildren<DiskRing*>()) {
            // Insets each corner. For a large ring at (10,10) sized 250, the geometry spans 10 to
            // 259 and the checked corners sit at 11 and 257.
            const QRect square = ring->geometry().adjusted(1, 1, -2, -2);
            for (const QPoint corner :
                 {square.topLeft(), square.topRight(), square.bottomLeft(), square.bottomRight()}) {
                QCOMPARE(picture.pixel(corner), page);
            }
        }
    }

private:
    // The page sits in a plain window without a layout: a window with one hands its size
    // limits to the platform, which the offscreen platform answers with a warning.
    static std::unique_ptr<QWidget> show(std::unique_ptr<QWidget> page, const QSize& size) {
        auto window = std::make_unique<QWidget>();
        // The window takes the page over.
        QWidget* shown = page.release();
        // The window now owns the page and deletes it with itself; the returned window is the only
        // handle the caller keeps.
        shown->setParent(window.get());
        // Never below the page's minimum, which a real window enforces.
        const QSize minimum = shown->minimumSizeHint();
        // If the page's minimum width were above 420, the narrow row would be shown at that
        // minimum instead. The height is the largest of the requested height, the minimum height
        // and the preferred height.
        shown->setGeometry(0, 0, std::max(size.width(), minimum.width()),
                           std::max({size.height(), minimum.height(), shown->sizeHint().height()}));
        window->resize(shown->size());
        window->show();
        // The exposure result is not checked; the window is returned either way.
        [[maybe_unused]] const bool exposed = QTest::qWaitForWindowExposed(window.get());
        return window;
    }

    static QWidget& pageOf(QWidget& window) {
        // Returns the first direct child widget, which is the page that show() parented, since
        // show() adds no other child. Pictures are taken of the page rather than the window.
        return *window.findChild<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    }
};

DORVALE_QT_TEST(ComponentsGalleryTest)

} // namespace dorvale

#include "ComponentsGalleryTest.moc"
